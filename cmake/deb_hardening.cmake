# The hardening Debian builds its packages with, on for the builds the .deb
# is made from (presets release, utf8), which packaging/generators.cmake
# checks; off for the static builds and Windows, whose packages are not
# Debian's.
#
# The flags are what dpkg-buildflags gives on the build machine with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all, as a Debian package's own rules
# would take them, so that a newer Debian's hardening comes with its dpkg
# (Debian 13 adds -fstack-clash-protection and -fcf-protection) and the
# DEB_*_APPEND variables of dpkg-buildflags(1) are heeded. Left out: -g and
# -O2, since the build type keeps its own optimisation, link-time
# optimisation among it. Where dpkg-buildflags is missing (Debian package
# dpkg-dev), the flags that Debian 12's gives stand in:
#   CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2
#   CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security
#   LDFLAGS  -Wl,-z,relro -Wl,-z,now
# and PIE, which Debian's GCC builds by default and is asked for here all
# the same, so that another compiler cannot leave it out.
option(DEB_HARDENING "Build with Debian's hardening flags, as the .deb must be" OFF)
if(DEB_HARDENING)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR WIN32)
    message(FATAL_ERROR "DEB_HARDENING needs GCC or Clang on Linux, "
                        "not ${CMAKE_CXX_COMPILER_ID} for ${CMAKE_SYSTEM_NAME}")
  endif()
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardening_compile)
    set(hardening_link)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      # Run from the source folder, so that its file-prefix map, which makes
      # the build the same wherever the tree is, maps this tree.
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${DPKG_BUILDFLAGS} --get ${kind} failed (${status})")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O)")
      if(kind STREQUAL "LDFLAGS")
        list(APPEND hardening_link ${flags})
      else()
        list(APPEND hardening_compile ${flags})
      endif()
    endforeach()
    set(hardening_source "${DPKG_BUILDFLAGS}")
  else()
    set(hardening_compile -Wdate-time -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat
                          -Werror=format-security)
    set(hardening_link -Wl,-z,relro -Wl,-z,now)
    set(hardening_source "Debian 12's, as dpkg-buildflags is missing (Debian package dpkg-dev)")
  endif()
  list(JOIN hardening_compile " " shown_compile)
  list(JOIN hardening_link " " shown_link)
  message(STATUS "Debian's hardening from ${hardening_source}: ${shown_compile}; "
                 "linking ${shown_link}; PIE")
  add_compile_options(${hardening_compile})
  add_link_options(${hardening_link})
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
