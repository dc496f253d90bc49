# Cross-building for 32-bit ARM (Debian armel) with Debian's cross compiler,
# the game's own code for the handheld's processor family: ARMv4T, tuned for
# the ARM920T, soft floating point. The libraries stay as Debian builds them
# for armel (ARMv5TE); qemu runs both.
# The armel SDL, SDL_mixer and GoogleTest packages are unpacked into a
# sysroot (scripts/test-arm does it) rather than installed, because the
# armel -dev packages cannot sit beside the amd64 ones the host build needs.
# The C++ library and libc headers come from the cross compiler itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mtune=arm920t -marm")

# Read from the environment so the try-compile projects see the same place.
if(DEFINED ENV{KAVRIN_ARM_SYSROOT})
  set(KAVRIN_ARM_SYSROOT "$ENV{KAVRIN_ARM_SYSROOT}")
else()
  get_filename_component(KAVRIN_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build-armel/sysroot" ABSOLUTE)
endif()
set(ENV{KAVRIN_ARM_SYSROOT} "${KAVRIN_ARM_SYSROOT}")

set(CMAKE_SYSROOT "${KAVRIN_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${KAVRIN_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the armel .pc files and prefix their paths.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KAVRIN_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${KAVRIN_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${KAVRIN_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The libraries SDL_mixer and SDL pull in are found at link time in the
# sysroot (Debian 12's packages are not merged-/usr, so both lib folders).
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,-rpath-link,${KAVRIN_ARM_SYSROOT}/lib/arm-linux-gnueabi -Wl,-rpath-link,${KAVRIN_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi")

# Every ARM program the build or the tests start runs under qemu through
# this one wrapper, which takes its libraries from the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/qemu-armel")
