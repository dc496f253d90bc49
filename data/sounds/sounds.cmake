# Sound effects: every data/sounds/<name>.txt recipe becomes ${GAME_DIR}/<name>.wav,
# synthesised by tools/mkwav (22050 Hz, 16-bit, mono).

get_filename_component(KAVRIN_SOUNDS_DIR ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
get_filename_component(KAVRIN_MKWAV_DIR ${CMAKE_CURRENT_LIST_DIR}/../../tools/mkwav ABSOLUTE)

file(GLOB KAVRIN_SOUND_RECIPES CONFIGURE_DEPENDS ${KAVRIN_SOUNDS_DIR}/*.txt)
list(FILTER KAVRIN_SOUND_RECIPES EXCLUDE REGEX ".*/README\\.txt$")

set(KAVRIN_SOUND_FILES)
foreach(recipe ${KAVRIN_SOUND_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  set(out ${GAME_DIR}/${name}.wav)
  add_custom_command(
    OUTPUT ${out}
    COMMAND mkwav ${recipe} ${out}
    DEPENDS ${recipe} mkwav
    COMMENT "Synthesising ${name}.wav"
    VERBATIM)
  list(APPEND KAVRIN_SOUND_FILES ${out})
endforeach()

add_custom_target(sounds DEPENDS ${KAVRIN_SOUND_FILES})
add_dependencies(gamedata sounds)
# Built with the sounds so the check below can run right after.
add_dependencies(sounds wavcheck)

# Every effect must be a clean 22050 Hz 16-bit PCM file without full-scale
# samples and without a click at either end. The game's own list of effects
# is named here, so a recipe that goes missing or is misnamed fails too.
set(KAVRIN_GAME_SOUNDS sprung punch punch2 andecke kanone coins TIC_TOC treffer
    tot gameover levelfinish gamefinish boing highscore kran button boss_tot)
set(KAVRIN_GAME_SOUND_FILES)
foreach(name ${KAVRIN_GAME_SOUNDS})
  list(APPEND KAVRIN_GAME_SOUND_FILES ${GAME_DIR}/${name}.wav)
endforeach()
add_test(NAME sounds_are_clean_wavs COMMAND wavcheck ${KAVRIN_GAME_SOUND_FILES})
# The time warning loops without end: one second exactly (tick, tock), so it
# keeps its beat however long it runs.
add_test(NAME tic_toc_loops_on_the_beat COMMAND wavcheck --samples 22050 ${GAME_DIR}/TIC_TOC.wav)
# Small recipes with known results: exact length, loudness and peak ceiling.
file(GLOB KAVRIN_GOOD_RECIPES CONFIGURE_DEPENDS ${KAVRIN_MKWAV_DIR}/tests/good_*.txt)
foreach(good ${KAVRIN_GOOD_RECIPES})
  get_filename_component(name ${good} NAME_WE)
  add_test(NAME mkwav_makes_${name}
    COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DTOOL=$<TARGET_FILE:mkwav> -DCHECK=$<TARGET_FILE:wavcheck>
            -DINPUT=${good} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/mkwav_${name}.wav
            -P ${CMAKE_SOURCE_DIR}/tools/cmake/expect_ok.cmake)
endforeach()
# A broken recipe must give a clear message and exit 1, never crash.
file(GLOB KAVRIN_BAD_RECIPES CONFIGURE_DEPENDS ${KAVRIN_MKWAV_DIR}/tests/bad_*.txt)
foreach(bad ${KAVRIN_BAD_RECIPES})
  get_filename_component(name ${bad} NAME_WE)
  add_test(NAME mkwav_rejects_${name}
    COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DTOOL=$<TARGET_FILE:mkwav> -DINPUT=${bad}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/mkwav_${name}.wav
            -P ${CMAKE_SOURCE_DIR}/tools/cmake/expect_error.cmake)
endforeach()
