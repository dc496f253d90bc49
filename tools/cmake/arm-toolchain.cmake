# The body of the two 32-bit ARM toolchain files (armhf.cmake, armel.cmake),
# which set before including it:
#   KAVRIN_ARM_TRIPLET    Debian's multiarch triplet, also the cross compiler's prefix
#   KAVRIN_ARM_BUILD      the build folder whose sysroot/ holds the libraries
#   KAVRIN_ARM_QEMU       the wrapper in this folder that runs the programs
#   KAVRIN_ARM_CXX_FLAGS  the game's own code generation flags, if any
# The SDL, SDL_mixer and GoogleTest packages of the architecture are
# unpacked into a sysroot (scripts/test-arm and scripts/test-armel do it)
# rather than installed, because their -dev packages cannot sit beside the
# amd64 ones the host build needs. The C++ library comes from the cross
# compiler itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE ${KAVRIN_ARM_TRIPLET})
set(CMAKE_CXX_COMPILER ${KAVRIN_ARM_TRIPLET}-g++)

# Read from the environment so the try-compile projects see the same place.
if(DEFINED ENV{KAVRIN_ARM_SYSROOT})
  set(KAVRIN_ARM_SYSROOT "$ENV{KAVRIN_ARM_SYSROOT}")
else()
  get_filename_component(KAVRIN_ARM_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../${KAVRIN_ARM_BUILD}/sysroot" ABSOLUTE)
endif()
set(ENV{KAVRIN_ARM_SYSROOT} "${KAVRIN_ARM_SYSROOT}")

set(CMAKE_SYSROOT "${KAVRIN_ARM_SYSROOT}")

# The C library's headers come from the sysroot, all of them: GoogleTest's
# and SDL's include folder is the sysroot's /usr/include, which holds the C
# library's top headers, while their bits/ would otherwise come from the
# cross compiler's own copy of the C library, another release that need not
# agree (pthread_cond_t did not). Both folders, for every target.
set(KAVRIN_ARM_LIBC_HEADERS "-isystem ${KAVRIN_ARM_SYSROOT}/usr/include -isystem ${KAVRIN_ARM_SYSROOT}/usr/include/${KAVRIN_ARM_TRIPLET}")
set(CMAKE_CXX_FLAGS_INIT "${KAVRIN_ARM_CXX_FLAGS} ${KAVRIN_ARM_LIBC_HEADERS}")
set(CMAKE_C_FLAGS_INIT "${KAVRIN_ARM_LIBC_HEADERS}")
set(CMAKE_FIND_ROOT_PATH "${KAVRIN_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must read the architecture's .pc files and prefix their paths.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KAVRIN_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${KAVRIN_ARM_SYSROOT}/usr/lib/${KAVRIN_ARM_TRIPLET}/pkgconfig:${KAVRIN_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The libraries SDL_mixer and SDL pull in are found at link time in the
# sysroot (Debian 12's packages are not merged-/usr, so both lib folders).
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,-rpath-link,${KAVRIN_ARM_SYSROOT}/lib/${KAVRIN_ARM_TRIPLET} -Wl,-rpath-link,${KAVRIN_ARM_SYSROOT}/usr/lib/${KAVRIN_ARM_TRIPLET}")

# Every ARM program the build or the tests start runs under qemu through
# this one wrapper, which takes its libraries from the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/${KAVRIN_ARM_QEMU}")
