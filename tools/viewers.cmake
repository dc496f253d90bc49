# Viewer tools for artists and level designers, built into the game folder
# so they run where the images and levels are:
#   kavrin-sheet OUT.bmp       every image the game loads, with slot numbers
#   kavrin-map LEVEL OUT.bmp   a whole level drawn with its tiles and markers
add_library(kavrin_viewers_draw STATIC ${CMAKE_CURRENT_LIST_DIR}/viewers/draw.cpp)
target_link_libraries(kavrin_viewers_draw PUBLIC PkgConfig::SDL)

add_executable(kavrin-sheet ${CMAKE_CURRENT_LIST_DIR}/viewers/sheet.cpp)
target_link_libraries(kavrin-sheet kavrin_viewers_draw)
set_target_properties(kavrin-sheet PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})

add_executable(kavrin-map ${CMAKE_CURRENT_LIST_DIR}/viewers/map.cpp)
target_link_libraries(kavrin-map kavrin_viewers_draw)
set_target_properties(kavrin-map PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAME_DIR})

# Registered always: this file is read before the tests option is set, and
# without enable_testing() the test is simply not used.
add_test(NAME viewers_cli
  COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DMAP=$<TARGET_FILE:kavrin-map> -DSHEET=$<TARGET_FILE:kavrin-sheet>
          -DWORK=${CMAKE_BINARY_DIR}/viewers-test
          -P ${CMAKE_CURRENT_LIST_DIR}/viewers/tests/run.cmake)
