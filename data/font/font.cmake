# The font: data/font/font2.txt (glyphs drawn as text grids) becomes
# ${GAME_DIR}/font2.bmp through the mkfont tool (tools/mkfont).

get_filename_component(KAVRIN_MKFONT_DIR ${CMAKE_CURRENT_LIST_DIR}/../../tools/mkfont ABSOLUTE)

set(KAVRIN_FONT_SOURCE ${CMAKE_CURRENT_LIST_DIR}/font2.txt)
add_custom_command(
  OUTPUT ${GAME_DIR}/font2.bmp
  COMMAND mkfont ${KAVRIN_FONT_SOURCE} ${GAME_DIR}/font2.bmp
  DEPENDS ${KAVRIN_FONT_SOURCE} mkfont
  COMMENT "Font font2.bmp"
  VERBATIM)
add_custom_target(font DEPENDS ${GAME_DIR}/font2.bmp)
add_dependencies(gamedata font)

# mkfont reads the picture back as the game does before writing it, so the
# real font building is itself a check; broken sources must fail clearly.
if(NOT DEFINED KAVRIN_TESTS OR KAVRIN_TESTS)
  add_test(NAME mkfont_bad
    COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DMKFONT=$<TARGET_FILE:mkfont> -DFIXTURES=${KAVRIN_MKFONT_DIR}/tests
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/mkfont-test -P ${KAVRIN_MKFONT_DIR}/tests/check_bad.cmake)
endif()
