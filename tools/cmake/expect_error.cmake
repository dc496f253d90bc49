# Runs TOOL INPUT OUTPUT and passes only if the tool refuses the input the
# way it should: exit code 1 (not a crash, not success) and a message on
# stderr containing the text given on the fixture's "# expect:" line.
file(STRINGS ${INPUT} expect_lines REGEX "^# expect: ")
if(NOT expect_lines)
  message(FATAL_ERROR "${INPUT} has no '# expect:' line")
endif()
list(GET expect_lines 0 expect)
string(REGEX REPLACE "^# expect: " "" expect "${expect}")
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${RUN} ${TOOL} ${INPUT} ${OUTPUT}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "expected exit code 1, got '${rc}'\nstderr: ${err}")
endif()
string(FIND "${err}" "${expect}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "message lacks '${expect}'\nstderr: ${err}")
endif()
if(EXISTS ${OUTPUT})
  message(FATAL_ERROR "a refused input still wrote ${OUTPUT}")
endif()
