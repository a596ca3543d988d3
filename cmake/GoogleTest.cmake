# GoogleTest comes from Debian's source package so that the Windows targets can cross-build it too.
set(ORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest source tree")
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
