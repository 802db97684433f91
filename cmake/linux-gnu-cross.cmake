# Shared by the toolchain files for other Linux processors: set
# CMAKE_SYSTEM_PROCESSOR, then include this. It uses Debian's cross
# compiler (package g++-PROCESSOR-linux-gnu) and links everything
# statically, so that qemu's user-mode emulator (package qemu-user-static)
# runs the programs and the tests without the target's shared libraries.
# ctest runs each test through that emulator, and the tests start the
# programs through it: without binfmt_misc the kernel cannot start a
# program for another processor itself.
set(CMAKE_SYSTEM_NAME Linux)
set(cross_triple ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_C_COMPILER ${cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GoogleTest built for the target, unless another is named.
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/googletest-from-source
    CACHE PATH "Where find_package(GTest) finds GoogleTest for the target")

find_program(CMAKE_CROSSCOMPILING_EMULATOR
             NAMES qemu-${CMAKE_SYSTEM_PROCESSOR}-static qemu-${CMAKE_SYSTEM_PROCESSOR}
             DOC "qemu's user-mode emulator, which runs the programs and tests")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR
    "qemu-${CMAKE_SYSTEM_PROCESSOR}-static not found (Debian package qemu-user-static)")
endif()
