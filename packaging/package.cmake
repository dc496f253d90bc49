# The Debian package (scripts/package, or `cpack -G DEB` in a build folder):
# the install of packaging/install.cmake under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kavrin team")
# The default only holds the place: whoever publishes the package sets it.
set(KAVRIN_MAINTAINER "Kavrin placeholder maintainer <placeholder@kavrin.invalid>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <mail address>\"")
set(CPACK_PACKAGE_CONTACT "${KAVRIN_MAINTAINER}")

# What Debian asks of every package besides the program: the copyright, a
# changelog and the two tags of lintian that misread the game (see the
# overrides' reasons). Installed with every install, so the package is the
# install as it is.
set(KAVRIN_CHANGELOG_DATE "Tue, 15 Dec 2026 12:00:00 +0000")
configure_file(${KAVRIN_PACKAGING_DIR}/changelog.in ${KAVRIN_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(
  OUTPUT ${KAVRIN_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9n -c ${KAVRIN_PACKAGING_OUT}/changelog > ${KAVRIN_PACKAGING_OUT}/changelog.gz
  DEPENDS ${KAVRIN_PACKAGING_OUT}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${KAVRIN_PACKAGING_OUT}/changelog.gz)
install(FILES ${KAVRIN_PACKAGING_DIR}/copyright ${KAVRIN_PACKAGING_OUT}/changelog.gz DESTINATION share/doc/kavrin)
install(FILES ${KAVRIN_PACKAGING_DIR}/lintian-overrides DESTINATION share/lintian/overrides RENAME kavrin)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling platform game")
# One paragraph, in lines short enough for package tools to show as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A big machine has taken control of Kavrin's world and his friends are"
  "caught in metal cages. Run, jump and climb through twenty levels,"
  "collect coins that buy armour, ride moving platforms and launch pads,"
  "let the crane hook fetch you new gear, dodge cannon fire, stomp or punch"
  "the machine's creatures, and beat the boss at the end to switch the"
  "machine off and free your friends. Plays with the keyboard or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. SDL_mixer asks for "an SDL 1.2"
# and the compat shim makes it the same SDL as the game's; the music needs a
# General MIDI soundfont. The names are the ones scripts/packages.sh installs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2-compat-shim, timgm6mb-soundfont | fluid-soundfont-gm")
include(CPack)
