# Cross-compiles for s390x, a big-endian 64-bit machine, with Debian's
# g++-s390x-linux-gnu; the tests run under qemu-s390x-static.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
