# Where XScreenSaver looks: hacks in libexec/xscreensaver (first on the PATH it gives them), their
# settings descriptions in share/xscreensaver/config, man pages in man6. The config folder is
# fixed at /usr/share, so the native preset installs under /usr.
set(orvane_man ${CMAKE_CURRENT_BINARY_DIR}/orvane.6x.gz)
add_custom_command(
  OUTPUT ${orvane_man}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/share/orvane.6x > ${orvane_man}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/share/orvane.6x
  COMMENT "Man page orvane.6x.gz")
add_custom_target(orvane_man ALL DEPENDS ${orvane_man})

install(TARGETS orvane RUNTIME DESTINATION libexec/xscreensaver)
install(FILES share/orvane.xml DESTINATION share/xscreensaver/config)
install(FILES ${orvane_man} DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Orvane <orvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "storm screen saver for XScreenSaver")
set(CPACK_PACKAGE_DESCRIPTION "The desktop torn apart by a storm of block copies, swept clean and
torn apart again: the Orvane.scr screen saver as an XScreenSaver hack.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_STRIP_FILES ON)
include(CPack)
