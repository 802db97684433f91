# The hardening Debian builds its packages with: what dpkg-buildflags gives
# on Debian 12 with DEB_BUILD_MAINT_OPTIONS=hardening=+all, less its -g and
# -O2 (the build type keeps its own optimisation, the link-time one among
# it) and its file-prefix map, which only makes builds reproducible. On
# for the builds the .deb is made from (presets release, utf8), which
# packaging/generators.cmake checks; off for the static builds and Windows,
# whose packages are not Debian's.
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
  add_compile_options(-Wdate-time -D_FORTIFY_SOURCE=2
                      -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
