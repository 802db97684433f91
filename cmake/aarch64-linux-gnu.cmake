# Cross-compiles for 64-bit ARM (little-endian, no SSE4.2 or AVX2) with Debian's
# g++-aarch64-linux-gnu; the tests run under qemu-aarch64-static.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
