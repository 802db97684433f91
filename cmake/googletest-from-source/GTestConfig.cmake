# find_package(GTest) for a build for another processor, whose toolchain
# file points GTest_DIR here: Debian's libgtest-dev holds libraries for the
# host only, so GoogleTest is built for the target from the sources Debian
# ships beside them (package googletest, which libgtest-dev pulls in). It
# gives the same targets GTest::gtest and GTest::gtest_main.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  set(GTest_FOUND FALSE)
  set(GTest_NOT_FOUND_MESSAGE
      "no GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (Debian package googletest)")
  return()
endif()

function(add_googletest_from_source)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its code is not ours to keep free of our warnings.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endfunction()

if(NOT TARGET GTest::gtest_main)
  add_googletest_from_source()
endif()
