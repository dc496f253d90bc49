# Levels: each readable map data/levels/NN.lvl becomes the game's level file
# ${GAME_DIR}/N (no extension, no leading zero) through mklevel.

file(GLOB KAVRIN_LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.lvl)
set(KAVRIN_LEVEL_FILES)
foreach(src ${KAVRIN_LEVEL_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  if(NOT stem MATCHES "^[0-9]+$")
    message(WARNING "levels: ${src} is not named NN.lvl, skipped")
    continue()
  endif()
  math(EXPR num "${stem}")   # "07" -> 7
  add_custom_command(
    OUTPUT ${GAME_DIR}/${num}
    COMMAND mklevel ${src} ${GAME_DIR}/${num}
    DEPENDS mklevel ${src}
    COMMENT "Building level ${num}"
    VERBATIM)
  list(APPEND KAVRIN_LEVEL_FILES ${GAME_DIR}/${num})
endforeach()
list(LENGTH KAVRIN_LEVEL_FILES kavrin_level_count)
if(NOT kavrin_level_count EQUAL 20)
  message(WARNING "levels: the game reads 20 levels, found ${kavrin_level_count} sources")
endif()

add_custom_target(levels DEPENDS ${KAVRIN_LEVEL_FILES})
add_dependencies(gamedata levels)

# mklevel must refuse broken maps with a message naming file and line.
# Registered always: this file is read before the tests option is set, and
# without enable_testing() the test is simply not used.
add_test(NAME mklevel_sources
  COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DMKLEVEL=$<TARGET_FILE:mklevel>
          -DWORK=${CMAKE_BINARY_DIR}/mklevel-test
          -P ${CMAKE_CURRENT_LIST_DIR}/../../tools/mklevel/tests/run.cmake)
