# Read by cpack for each generator it runs. The .deb must hold programs
# linked against the shared C library (Debian Policy 10.1), built with
# Debian's hardening and stripped as Debian strips them, and the portable
# archive programs that need no library at all: each refuses the other
# build.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_STATIC_PROGRAMS)
    message(FATAL_ERROR "The programs of this build are linked statically; "
                        "make the .deb from a build with STATIC_PROGRAMS=OFF "
                        "(presets release, utf8)")
  endif()
  if(NOT CPACK_DEB_HARDENING)
    message(FATAL_ERROR "The programs of this build lack Debian's hardening; "
                        "make the .deb from a build with DEB_HARDENING=ON "
                        "(presets release, utf8)")
  endif()
  set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_STRIP_SECTIONS_SCRIPT})
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_DEB_EXTRAS})
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  if(NOT CPACK_STATIC_PROGRAMS)
    message(FATAL_ERROR "The programs of this build need the shared libraries; "
                        "make the portable archive from a build with STATIC_PROGRAMS=ON "
                        "(presets portable, portable-utf8)")
  endif()
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_ARCHIVE_NAME}")
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_ARCHIVE_EXTRAS})
endif()
