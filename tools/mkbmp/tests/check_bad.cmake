# Every broken source must stop the converter with a message naming the file
# and the line at fault, and must not leave a picture behind.
file(MAKE_DIRECTORY ${OUT})
set(cases
  "bad_undefined|bad_undefined.img:5:|undefined character 'q'"
  "bad_width|bad_width.img:6:|3 characters wide"
  "bad_rows|bad_rows.img:5:|2 rows, expected 3"
  "bad_patch|bad_patch.img:2:|does not fit"
  "bad_loop|bad_loop.img:2:|leads back to itself"
  "bad_missing|bad_missing.img:1:|cannot open"
  "bad_colour|bad_colour.img:2:|bad colour"
  "bad_extra|bad_extra.img:4:|extra grid row")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 where)
  list(GET parts 2 what)
  set(out ${OUT}/${name}.bmp)
  file(WRITE ${out} "stale")
  execute_process(COMMAND ${RUN} ${MKBMP} ${FIXTURES}/${name}.img ${out}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}.img was accepted")
  endif()
  string(FIND "${err}" "${where}" a)
  string(FIND "${err}" "${what}" b)
  if(a EQUAL -1 OR b EQUAL -1)
    message(FATAL_ERROR "${name}.img: expected '${where} ... ${what}', got: ${err}")
  endif()
  if(EXISTS ${out})
    message(FATAL_ERROR "${name}.img left ${out} behind")
  endif()
endforeach()
