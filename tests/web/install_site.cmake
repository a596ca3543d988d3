# The page installed afresh into SITE from the build folder BUILD: what a visitor's server gets.
file(REMOVE_RECURSE ${SITE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${SITE}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
