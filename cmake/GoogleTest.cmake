# GoogleTest for the tests: built from Debian's source package (googletest) where it is there, so
# that the Windows targets can cross-build it too; on the Linux host without those sources, the
# system's installed GoogleTest (Debian's libgtest-dev, Fedora's gtest-devel) does as well.
set(ORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest source tree")
if(NOT EXISTS ${ORVANE_GTEST_SOURCE}/CMakeLists.txt AND NOT WIN32)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "the tests need GoogleTest: its sources in ${ORVANE_GTEST_SOURCE} "
                        "(Debian: googletest) or an installed GoogleTest (Debian: libgtest-dev, "
                        "Fedora: gtest-devel); -DBUILD_TESTING=OFF builds the programs alone")
  endif()
  add_library(gtest ALIAS GTest::gtest)
  add_library(gtest_main ALIAS GTest::gtest_main)
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${ORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(target gtest gtest_main)
  # The vendored sources are not ours to keep warning-free.
  target_compile_options(${target} PRIVATE -w)
endforeach()
if(WIN32)
  # The win32-thread-model compilers lack what GoogleTest's notification class is built with;
  # the project gives its own (tests/support/gtest_port).
  foreach(target gtest gtest_main)
    target_include_directories(${target} BEFORE PUBLIC ${PROJECT_SOURCE_DIR}/tests/support/gtest_port)
  endforeach()
endif()
