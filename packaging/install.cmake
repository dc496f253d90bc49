# The install: `cmake --install build --prefix P` (DESTDIR stages it) lays
# the game out as a desktop game:
#
#   P/games/kavrin                         the launcher (packaging/kavrin.sh.in)
#   P/lib/games/kavrin/kavrin              the program, run only by the launcher
#                                          (where Debian keeps games' own programs)
#   P/share/games/kavrin/                  every data file the game reads
#   P/share/applications/ID.desktop        the menu entry
#   P/share/icons/hicolor/NxN/apps/kavrin.png
#   P/share/metainfo/ID.metainfo.xml       for software centres
#   P/share/man/man6/kavrin.6
#
# The game reads and writes its files in its working directory; the launcher
# gives each player a folder of links to the data and their own "scr", so
# nothing under P is written while playing. The Debian package is made from
# the same install (packaging/package.cmake).

set(KAVRIN_APP_ID "org.ulvadan.kavrin" CACHE STRING "Desktop and AppStream id of the game")
# The day the version in project() was released; shown in the metainfo and
# the man page. Move it together with the version.
set(KAVRIN_RELEASE_DATE "2026-12-15")

set(KAVRIN_INSTALL_GAMESDIR games)
set(KAVRIN_INSTALL_PROGRAMDIR lib/games/kavrin)
set(KAVRIN_INSTALL_DATADIR share/games/kavrin)

set(KAVRIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KAVRIN_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KAVRIN_PACKAGING_OUT})

# The data: exactly the files the data fragments build into the game
# folder, not whatever else lands there. The starting high score comes from
# its source: the one in the game folder is overwritten by whoever plays or
# tests there.
set(KAVRIN_INSTALL_DATA_FILES
  ${KAVRIN_BMP_OUTPUTS} ${GAME_DIR}/font2.bmp ${KAVRIN_SOUND_FILES}
  ${KAVRIN_MUSIC_FILES} ${KAVRIN_LEVEL_FILES} ${KAVRIN_TEXT_FILES})
list(REMOVE_ITEM KAVRIN_INSTALL_DATA_FILES ${GAME_DIR}/scr)
list(APPEND KAVRIN_INSTALL_DATA_FILES ${CMAKE_SOURCE_DIR}/data/text/scr)
install(FILES ${KAVRIN_INSTALL_DATA_FILES}
  DESTINATION ${KAVRIN_INSTALL_DATADIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS kavrin RUNTIME DESTINATION ${KAVRIN_INSTALL_PROGRAMDIR})
# A stripped install (`cmake --install --strip`, the Debian package) strips
# the program as Debian's own packages are (dh_strip): the .comment section,
# which only names the compilers that built it, and any .note section go too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KAVRIN_INSTALL_PROGRAMDIR}/kavrin\"
      RESULT_VARIABLE kavrin_strip_status)
    if(NOT kavrin_strip_status EQUAL 0)
      message(FATAL_ERROR \"strip could not remove the program's .comment section\")
    endif()
  endif()")

# The launcher finds the program and the data from where it lies itself.
file(RELATIVE_PATH KAVRIN_LAUNCHER_TO_PROGRAM
  /prefix/${KAVRIN_INSTALL_GAMESDIR} /prefix/${KAVRIN_INSTALL_PROGRAMDIR}/kavrin)
file(RELATIVE_PATH KAVRIN_LAUNCHER_TO_DATA
  /prefix/${KAVRIN_INSTALL_GAMESDIR} /prefix/${KAVRIN_INSTALL_DATADIR})
configure_file(${KAVRIN_PACKAGING_DIR}/kavrin.sh.in ${KAVRIN_PACKAGING_OUT}/kavrin @ONLY)
install(PROGRAMS ${KAVRIN_PACKAGING_OUT}/kavrin DESTINATION ${KAVRIN_INSTALL_GAMESDIR})

# The menu entry and the man page name installed paths, and the prefix is
# only known at install time (--prefix, CPack's /usr), so these two are made
# then, in a folder of the install's own (two installs may run at once).
# The menu entry names the launcher by its full path, so a prefix whose
# games/ folder is not on PATH (a home folder) still starts from the menu; a
# path the desktop format would need quoting for falls back to the name,
# found through PATH.
configure_file(${KAVRIN_PACKAGING_DIR}/kavrin.metainfo.xml.in
  ${KAVRIN_PACKAGING_OUT}/${KAVRIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KAVRIN_PACKAGING_OUT}/${KAVRIN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KAVRIN_RELEASE_DATE \"${KAVRIN_RELEASE_DATE}\")
  set(KAVRIN_EXEC \"\${CMAKE_INSTALL_PREFIX}/${KAVRIN_INSTALL_GAMESDIR}/kavrin\")
  if(NOT KAVRIN_EXEC MATCHES \"^[A-Za-z0-9/._+-]+\$\")
    set(KAVRIN_EXEC kavrin)
  endif()
  set(KAVRIN_MAN_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${KAVRIN_INSTALL_DATADIR}\")
  set(KAVRIN_MAN_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${KAVRIN_INSTALL_PROGRAMDIR}/kavrin\")
  string(RANDOM LENGTH 12 kavrin_run)
  set(kavrin_made \"${KAVRIN_PACKAGING_OUT}/install-\${kavrin_run}\")
  configure_file(\"${KAVRIN_PACKAGING_DIR}/kavrin.desktop.in\"
    \"\${kavrin_made}/${KAVRIN_APP_ID}.desktop\" @ONLY)
  configure_file(\"${KAVRIN_PACKAGING_DIR}/kavrin.6.in\" \"\${kavrin_made}/kavrin.6\" @ONLY)
  # Manual pages are kept compressed, without a name or time in the header.
  execute_process(COMMAND gzip -9n -f \"\${kavrin_made}/kavrin.6\" RESULT_VARIABLE kavrin_gzip)
  if(NOT kavrin_gzip EQUAL 0)
    message(FATAL_ERROR \"gzip could not compress the manual page\")
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
    FILES \"\${kavrin_made}/${KAVRIN_APP_ID}.desktop\")
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/man/man6\" TYPE FILE
    FILES \"\${kavrin_made}/kavrin.6.gz\")
  file(REMOVE_RECURSE \"\${kavrin_made}\")")

# Icons from the hero's standing picture, made by tools/mkicon.
set(KAVRIN_ICON_SOURCE ${GAME_DIR}/100.bmp)
set(KAVRIN_ICON_FILES)
foreach(size 16 32 48 64 128 256)
  set(icon ${KAVRIN_PACKAGING_OUT}/icons/${size}x${size}/kavrin.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVRIN_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND mkicon ${KAVRIN_ICON_SOURCE} 32 ${size} ${icon}
    DEPENDS mkicon ${KAVRIN_ICON_SOURCE}
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND KAVRIN_ICON_FILES ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${KAVRIN_ICON_FILES})
add_dependencies(icons images)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)

if(KAVRIN_TESTS)
  set(KAVRIN_INSTALL_TESTS ${CMAKE_SOURCE_DIR}/tests/install)
  add_test(NAME install_layout
    COMMAND bash ${KAVRIN_INSTALL_TESTS}/install_test.sh ${CMAKE_BINARY_DIR}
            ${KAVRIN_INSTALL_TESTS}/installed_files.txt ${KAVRIN_APP_ID} ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  add_test(NAME launcher_player_folder
    COMMAND bash ${KAVRIN_INSTALL_TESTS}/launcher_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(launcher_player_folder PROPERTIES TIMEOUT 300)
  add_test(NAME launcher_keeps_the_score
    COMMAND bash ${KAVRIN_INSTALL_TESTS}/launcher_score.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(launcher_keeps_the_score PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  add_test(NAME debian_package
    COMMAND bash ${KAVRIN_INSTALL_TESTS}/package_test.sh ${CMAKE_BINARY_DIR}
            ${KAVRIN_INSTALL_TESTS}/installed_files.txt ${PROJECT_VERSION})
  set_tests_properties(debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
  add_test(NAME mkicon_sharp_icons
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/mkicon/tests/check.sh $<TARGET_FILE:mkicon>
            ${KAVRIN_ICON_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/mkicon-test)
  set_tests_properties(mkicon_sharp_icons PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60
    ENVIRONMENT "KAVRIN_RUN=${KAVRIN_RUN}")
endif()
