# Run by CPack on the staged files before it packs them: strips the program as dh_strip does, the
# symbols and debug information, the compiler's .comment and the .note section, which lintian
# counts as unneeded in a shipped binary.
set(program
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_ORVANE_PROGRAM})
execute_process(COMMAND ${CPACK_ORVANE_STRIP} --remove-section=.comment --remove-section=.note
                        ${program} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not strip ${program}")
endif()
