# Pictures: every data/images/NAME.img becomes ${GAME_DIR}/NAME.bmp through
# the mkbmp converter (tools/mkbmp).  Both picture developers add .img files
# here; new files are picked up by the glob without touching this fragment.

get_filename_component(KAVRIN_MKBMP_DIR ${CMAKE_CURRENT_LIST_DIR}/../../tools/mkbmp ABSOLUTE)

set(KAVRIN_IMAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB KAVRIN_IMG_SOURCES CONFIGURE_DEPENDS ${KAVRIN_IMAGE_DIR}/*.img)
file(GLOB KAVRIN_PAL_SOURCES CONFIGURE_DEPENDS ${KAVRIN_IMAGE_DIR}/*.pal)

set(KAVRIN_BMP_OUTPUTS)
foreach(img ${KAVRIN_IMG_SOURCES})
  get_filename_component(name ${img} NAME_WE)
  set(bmp ${GAME_DIR}/${name}.bmp)
  set(deps ${img} mkbmp)
  # A picture built from another one (base/mirror/copy) must follow edits
  # of the other file; which file it is is only known to mkbmp, so such a
  # picture depends on every source.  Palette users follow the palettes.
  file(STRINGS ${img} uses_other REGEX "^[ \t]*(base|mirror|copy)[ \t]")
  file(STRINGS ${img} uses_palette REGEX "^[ \t]*(colours|colors)[ \t]")
  if(uses_other)
    list(APPEND deps ${KAVRIN_IMG_SOURCES} ${KAVRIN_PAL_SOURCES})
  elseif(uses_palette)
    list(APPEND deps ${KAVRIN_PAL_SOURCES})
  endif()
  add_custom_command(
    OUTPUT ${bmp}
    COMMAND mkbmp ${img} ${bmp}
    DEPENDS ${deps}
    COMMENT "Picture ${name}.bmp"
    VERBATIM)
  list(APPEND KAVRIN_BMP_OUTPUTS ${bmp})
endforeach()

add_custom_target(images DEPENDS ${KAVRIN_BMP_OUTPUTS})
add_dependencies(gamedata images)

# Converter checks: a tiny picture must come out byte-exact where it matters,
# and each broken source must fail naming its file and line.
if(NOT DEFINED KAVRIN_TESTS OR KAVRIN_TESTS)
  set(fx ${KAVRIN_MKBMP_DIR}/tests)
  if(EXISTS ${fx}/check_good.cmake)
    add_test(NAME mkbmp_good
      COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DMKBMP=$<TARGET_FILE:mkbmp> -DFIXTURES=${fx}
              -DOUT=${CMAKE_CURRENT_BINARY_DIR}/mkbmp-test -P ${fx}/check_good.cmake)
    add_test(NAME mkbmp_bad
      COMMAND ${CMAKE_COMMAND} -DRUN=${KAVRIN_RUN} -DMKBMP=$<TARGET_FILE:mkbmp> -DFIXTURES=${fx}
              -DOUT=${CMAKE_CURRENT_BINARY_DIR}/mkbmp-test -P ${fx}/check_bad.cmake)
  endif()
endif()
