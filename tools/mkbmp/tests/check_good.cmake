# Converts the good fixtures and checks the bytes the game relies on:
# header fields, palette entries, snapped indices, bottom-up rows, padding.
file(MAKE_DIRECTORY ${OUT})

function(convert name)
  execute_process(COMMAND ${RUN} ${MKBMP} ${FIXTURES}/${name}.img ${OUT}/${name}.bmp
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkbmp failed on ${name}.img: ${err}")
  endif()
  file(READ ${OUT}/${name}.bmp hex HEX)
  set(hex ${hex} PARENT_SCOPE)
endfunction()

function(expect name hex offset bytes)
  string(LENGTH "${bytes}" n)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${hex}" ${at} ${n} got)
  if(NOT got STREQUAL bytes)
    message(FATAL_ERROR "${name}.bmp at byte ${offset}: expected ${bytes}, got ${got}")
  endif()
endfunction()

convert(good)
string(LENGTH "${hex}" len)
if(NOT len EQUAL 2172)   # 54 header + 1024 palette + 2 rows of 4 bytes
  message(FATAL_ERROR "good.bmp has ${len} hex digits, expected 2172")
endif()
expect(good "${hex}" 0 "424d")
expect(good "${hex}" 10 "36040000")        # pixels start after the palette
expect(good "${hex}" 18 "0300000002000000") # 3 x 2, positive height = bottom-up
expect(good "${hex}" 28 "0800")
expect(good "${hex}" 962 "ff00ff00")       # entry 227 is magenta (B G R 0)
expect(good "${hex}" 1074 "ffffff00")      # entry 255 is white, the colour key
# bottom row first: w . a, padded; then a r .
# #242455 -> 37 (0x25), #ff0000 -> 224 (0xe0), '.' -> 255, #fefefe -> a light
# tint but never 255
expect(good "${hex}" 1079 "ff2500")
expect(good "${hex}" 1082 "25e0ff00")
string(SUBSTRING "${hex}" 2156 2 nearwhite)
if(nearwhite STREQUAL "ff")
  message(FATAL_ERROR "near-white was snapped to the transparent index")
endif()

convert(mirrored)
expect(mirrored "${hex}" 1078 "25ff")
expect(mirrored "${hex}" 1082 "ffe02500")

convert(patched)
expect(patched "${hex}" 1079 "252500")   # '.' painted with a, '_' kept w
expect(patched "${hex}" 1082 "25e0ff00")
