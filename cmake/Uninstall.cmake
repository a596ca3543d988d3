# `cmake --install` undone: the `uninstall` target removes every file that the build folder's
# last install put in place (install_manifest.txt, which CMake writes), then each folder that an
# install made, once it is empty. Which folders an install makes is known only while it runs, so
# orvane_install_folders(DESTINATION...) has it record them then, beside the manifest, a file for
# each DESTDIR; a folder that was there before stays, and so does one that holds anything else.
set(ORVANE_INSTALL_FOLDERS ${CMAKE_BINARY_DIR}/install_folders)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DRECORD=${ORVANE_INSTALL_FOLDERS} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall_files.cmake
  VERBATIM)

# Run at install time before the files of these destinations (relative to the prefix, as
# install() takes them) are put in place: records each of their folders not there yet.
function(orvane_install_folders)
  install(CODE "set(ORVANE_RECORD \"${ORVANE_INSTALL_FOLDERS}\")
set(ORVANE_DESTINATIONS \"${ARGN}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/record_install_folders.cmake)
endfunction()
