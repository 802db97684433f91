# Read by cpack for each generator it runs. The .deb must hold programs
# linked against the shared C library (Debian Policy 10.1), and the portable
# archive programs that need no library at all: each refuses the other
# build.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_STATIC_PROGRAMS)
  message(FATAL_ERROR "The programs of this build are linked statically; "
                      "make the .deb from a build with STATIC_PROGRAMS=OFF "
                      "(presets release, utf8)")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  if(NOT CPACK_STATIC_PROGRAMS)
    message(FATAL_ERROR "The programs of this build need the shared libraries; "
                        "make the portable archive from a build with STATIC_PROGRAMS=ON "
                        "(presets portable, portable-utf8)")
  endif()
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_ARCHIVE_NAME}")
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_ARCHIVE_EXTRAS})
endif()
