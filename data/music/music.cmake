# Music: data/music/musikN.txt scores become ${GAME_DIR}/musikN.mid through
# tools/mkmidi. The game loops each file forever, so mkmidi insists that all
# tracks end together at the end of a whole bar with every note released.

get_filename_component(KAVRIN_MUSIC_DIR ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
get_filename_component(KAVRIN_MKMIDI_DIR ${CMAKE_CURRENT_LIST_DIR}/../../tools/mkmidi ABSOLUTE)

file(GLOB KAVRIN_SCORES CONFIGURE_DEPENDS ${KAVRIN_MUSIC_DIR}/musik*.txt)

set(KAVRIN_MUSIC_FILES)
foreach(score ${KAVRIN_SCORES})
  get_filename_component(name ${score} NAME_WE)
  set(out ${GAME_DIR}/${name}.mid)
  add_custom_command(
    OUTPUT ${out}
    COMMAND mkmidi ${score} ${out}
    DEPENDS ${score} mkmidi
    COMMENT "Writing ${name}.mid"
    VERBATIM)
  list(APPEND KAVRIN_MUSIC_FILES ${out})
endforeach()

add_custom_target(music DEPENDS ${KAVRIN_MUSIC_FILES})
add_dependencies(gamedata music)
# Built with the music so the checks below can run right after.
add_dependencies(music midicheck)

# Each of the game's seven tracks must be a valid format-1 file that loops
# cleanly (see midicheck.cpp); named here so a missing score fails too.
set(KAVRIN_GAME_MUSIC_FILES)
foreach(n 1 2 3 4 5 6 7)
  list(APPEND KAVRIN_GAME_MUSIC_FILES ${GAME_DIR}/musik${n}.mid)
endforeach()
add_test(NAME music_loops_cleanly COMMAND midicheck ${KAVRIN_GAME_MUSIC_FILES})
# The checker itself must catch broken files: hanging notes, missing
# end-of-track, truncation and the like.
add_test(NAME midicheck_catches_broken_files COMMAND midicheck --selftest)
# A small score using every notation: mkmidi's output must pass the checker
# with exactly the expected notes and loop length.
add_test(NAME mkmidi_writes_every_notation
  COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DTOOL=$<TARGET_FILE:mkmidi> -DCHECK=$<TARGET_FILE:midicheck>
          -DINPUT=${KAVRIN_MKMIDI_DIR}/tests/good_features.txt
          -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/mkmidi_good_features.mid
          -P ${CMAKE_SOURCE_DIR}/tools/cmake/expect_ok.cmake)
# A broken score must give a clear message and exit 1, never crash.
file(GLOB KAVRIN_BAD_SCORES CONFIGURE_DEPENDS ${KAVRIN_MKMIDI_DIR}/tests/bad_*.txt)
foreach(bad ${KAVRIN_BAD_SCORES})
  get_filename_component(name ${bad} NAME_WE)
  add_test(NAME mkmidi_rejects_${name}
    COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DTOOL=$<TARGET_FILE:mkmidi> -DINPUT=${bad}
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/mkmidi_${name}.mid
            -P ${CMAKE_SOURCE_DIR}/tools/cmake/expect_error.cmake)
endforeach()
