# Runs TOOL INPUT OUTPUT, then CHECK OUTPUT, and passes only if both succeed
# and the checker's report contains the text on the fixture's "# expect:"
# line (for a sound: length, peak and loudness; for a tune: track and note
# counts and the loop length; any slip in the arithmetic changes them).
file(STRINGS ${INPUT} expect_lines REGEX "^# expect: ")
list(GET expect_lines 0 expect)
string(REGEX REPLACE "^# expect: " "" expect "${expect}")
execute_process(COMMAND ${RUN} ${TOOL} ${INPUT} ${OUTPUT} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the tool failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${RUN} ${CHECK} ${OUTPUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the checker refused the output:\n${out}")
endif()
string(FIND "${out}" "${expect}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "expected '${expect}', got:\n${out}")
endif()
