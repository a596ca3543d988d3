# Run at install time, by `cmake --install --strip` and by CPack's staging (CPACK_STRIP_FILES),
# on the installed program: strips it as dh_strip does, the symbols and debug information, the
# compiler's .comment and the .note section, which lintian counts as unneeded in a shipped binary.
# A plain install leaves it as built. ORVANE_STRIP names the strip program.
if(NOT CMAKE_INSTALL_DO_STRIP)
  return()
endif()
set(program "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/libexec/xscreensaver/orvane")
execute_process(COMMAND "${ORVANE_STRIP}" --remove-section=.comment --remove-section=.note
                        "${program}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not strip ${program}")
endif()
