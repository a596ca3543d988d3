# Authenticode signing of the Windows files (both Orvane.scr, the uninstaller, OrvaneSetup.exe)
# with Debian's osslsigncode, when a certificate is given in the environment as the build is
# configured (make configures every time it builds a preset):
#   SIGN_PKCS12         the PKCS#12 file (.p12, .pfx) of the certificate and its key
#   SIGN_PASSWORD_FILE  a file whose first line is its password
#   SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamp server
# Relative paths are taken from the top of the source tree. Without a certificate nothing is
# signed, and the files are the same, byte for byte, in every build of the same sources.
set(ORVANE_SIGN_PKCS12 "$ENV{SIGN_PKCS12}")
set(ORVANE_SIGN_PASSWORD_FILE "$ENV{SIGN_PASSWORD_FILE}")
set(ORVANE_SIGN_TIMESTAMP_URL "$ENV{SIGN_TIMESTAMP_URL}")
set(ORVANE_SIGN_COMMAND "")
if(ORVANE_SIGN_PKCS12)
  cmake_path(ABSOLUTE_PATH ORVANE_SIGN_PKCS12 BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  if(NOT EXISTS ${ORVANE_SIGN_PKCS12})
    message(FATAL_ERROR "SIGN_PKCS12: no file ${ORVANE_SIGN_PKCS12}")
  endif()
  if(NOT ORVANE_SIGN_PASSWORD_FILE)
    message(FATAL_ERROR "SIGN_PKCS12 is given without SIGN_PASSWORD_FILE, its password's file")
  endif()
  cmake_path(ABSOLUTE_PATH ORVANE_SIGN_PASSWORD_FILE BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  if(NOT EXISTS ${ORVANE_SIGN_PASSWORD_FILE})
    message(FATAL_ERROR "SIGN_PASSWORD_FILE: no file ${ORVANE_SIGN_PASSWORD_FILE}")
  endif()
  find_program(ORVANE_OSSLSIGNCODE osslsigncode REQUIRED)
  set(ORVANE_SIGN_COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/sign.sh ${ORVANE_SIGN_PKCS12}
                          ${ORVANE_SIGN_PASSWORD_FILE} ${ORVANE_SIGN_TIMESTAMP_URL})
endif()

# The target's file signed as it is linked. A change of certificate (or none) changes the link
# step's commands, and the file is linked anew.
function(orvane_sign_when_linked target)
  if(ORVANE_SIGN_COMMAND)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${ORVANE_SIGN_COMMAND} $<TARGET_FILE:${target}> VERBATIM)
  endif()
endfunction()
