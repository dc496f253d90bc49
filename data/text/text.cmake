# Text pages and the starting high score, copied as they are into the game
# folder. The game reads them by these exact names.
set(KAVRIN_TEXT_NAMES instructions.txt about.txt scr)
set(KAVRIN_TEXT_FILES)
foreach(name ${KAVRIN_TEXT_NAMES})
  add_custom_command(
    OUTPUT ${GAME_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${name} ${GAME_DIR}/${name}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name}
    COMMENT "Copying ${name}"
    VERBATIM)
  list(APPEND KAVRIN_TEXT_FILES ${GAME_DIR}/${name})
endforeach()
add_custom_target(text DEPENDS ${KAVRIN_TEXT_FILES})
add_dependencies(gamedata text)
