# Cross-building for 32-bit ARM (Debian armel) with Debian's cross compiler,
# the game's own code for the handheld's processor family: ARMv4T, tuned for
# the ARM920T, soft floating point. The libraries stay as Debian builds them
# for armel (ARMv5TE); qemu runs both. The body is arm-toolchain.cmake.
set(KAVRIN_ARM_TRIPLET arm-linux-gnueabi)
set(KAVRIN_ARM_BUILD build-armel)
set(KAVRIN_ARM_QEMU qemu-armel)
set(KAVRIN_ARM_CXX_FLAGS "-march=armv4t -mtune=arm920t -marm")
include(${CMAKE_CURRENT_LIST_DIR}/arm-toolchain.cmake)
