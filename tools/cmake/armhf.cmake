# Cross-building for 32-bit ARM (Debian armhf) with Debian's cross compiler;
# the body is arm-toolchain.cmake.
set(KAVRIN_ARM_TRIPLET arm-linux-gnueabihf)
set(KAVRIN_ARM_BUILD build-arm)
set(KAVRIN_ARM_QEMU qemu-armhf)
set(KAVRIN_ARM_CXX_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/arm-toolchain.cmake)
