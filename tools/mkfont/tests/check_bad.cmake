# Every broken font source must stop mkfont with a message naming the file
# (and the line, where there is one) and must not leave a picture behind.
file(MAKE_DIRECTORY ${OUT})
set(cases
  "bad_rows|bad_rows.txt:1:|rows N"
  "bad_missing|bad_missing.txt:|no glyph for '\"'"
  "bad_char|bad_char.txt:7:|only '.' and 'x'"
  "bad_key|bad_key.txt:|must differ from background"
  "bad_advance|bad_advance.txt:5:|no room for the outline"
  "bad_width|bad_width.txt:7:|1 wide, the first is 2"
  "no_such_file|no_such_file.txt:|cannot open")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 where)
  list(GET parts 2 what)
  set(out ${OUT}/${name}.bmp)
  file(REMOVE ${out})
  execute_process(COMMAND ${RUN} ${MKFONT} ${FIXTURES}/${name}.txt ${out}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}.txt was accepted")
  endif()
  string(FIND "${err}" "${where}" a)
  string(FIND "${err}" "${what}" b)
  if(a EQUAL -1 OR b EQUAL -1)
    message(FATAL_ERROR "${name}.txt: expected '${where} ... ${what}', got: ${err}")
  endif()
  if(EXISTS ${out} OR EXISTS ${out}.tmp)
    message(FATAL_ERROR "${name}.txt left a picture behind")
  endif()
endforeach()
