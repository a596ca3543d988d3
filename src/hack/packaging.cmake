# Where XScreenSaver looks: hacks in libexec/xscreensaver (first on the PATH it gives them), their
# settings descriptions in share/xscreensaver/config, man pages in man6; desktops that run the
# hacks themselves (MATE's screensaver) read share/applications/screensavers. The config folder
# is fixed at /usr/share, so the native preset installs under /usr.
set(orvane_package ${CMAKE_CURRENT_SOURCE_DIR}/package)
# The Debian changelog and copyright, debian/'s own, are the packages' too.
set(orvane_debian ${PROJECT_SOURCE_DIR}/debian)
set(orvane_man ${CMAKE_CURRENT_BINARY_DIR}/orvane.6x.gz)
set(orvane_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${orvane_man}
  COMMAND gzip -9n -c ${CMAKE_CURRENT_BINARY_DIR}/orvane.6x > ${orvane_man}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/orvane.6x
  COMMENT "Man page orvane.6x.gz"
  VERBATIM)
add_custom_command(
  OUTPUT ${orvane_changelog}
  COMMAND gzip -9n -c ${orvane_debian}/changelog > ${orvane_changelog}
  DEPENDS ${orvane_debian}/changelog
  COMMENT "Changelog changelog.gz"
  VERBATIM)
add_custom_target(orvane_man ALL DEPENDS ${orvane_man} ${orvane_changelog})

orvane_install_folders(libexec/xscreensaver share/xscreensaver/config share/man/man6
                       share/applications/screensavers share/doc/orvane)
install(TARGETS orvane RUNTIME DESTINATION libexec/xscreensaver)
# The install leaves the program as built, its debug information in it, for whoever packages it
# to strip (dh_strip, find-debuginfo: the -dbgsym and -debuginfo packages); stripped where the
# install is asked to strip, by `cmake --install --strip` and by the project's own packages
# (CPACK_STRIP_FILES), as lintian wants a shipped program.
install(CODE "set(ORVANE_STRIP \"${CMAKE_STRIP}\")")
install(SCRIPT ${orvane_package}/strip.cmake)
install(FILES share/orvane.xml DESTINATION share/xscreensaver/config)
install(FILES ${orvane_man} DESTINATION share/man/man6)
install(FILES share/orvane.desktop DESTINATION share/applications/screensavers)
install(FILES ${orvane_debian}/copyright ${orvane_changelog} DESTINATION share/doc/orvane)

# The changelog's latest entry gives the version and the maintainer, as dpkg-parsechangelog does
# for Debian's own packages, so the package can never disagree with its changelog. The version
# has no Debian revision: the project packages itself, a native package (changelog.gz).
file(STRINGS ${orvane_debian}/changelog orvane_changelog_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orvane_debian}/changelog)
list(GET orvane_changelog_lines 0 orvane_latest)
string(REGEX REPLACE "^orvane \\(([^)]+)\\).*" "\\1" orvane_version "${orvane_latest}")
foreach(line ${orvane_changelog_lines})
  if(line MATCHES
     "^ -- (.+ <[^>]+>)  ([A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) .+)$")
    set(orvane_maintainer ${CMAKE_MATCH_1})
    set(orvane_date ${CMAKE_MATCH_2})
    set(orvane_released ${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5})
    break()
  endif()
endforeach()
# A new version is released with its changelog entry.
if(NOT orvane_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the project's version is ${PROJECT_VERSION}, the latest entry of "
                      "${orvane_debian}/changelog is ${orvane_version}: add the entry")
endif()
# orvane states its version and the release's date as XScreenSaver's hacks do: in its usage and
# its man page, "VERSION (DAY-Mon-YEAR)".
target_compile_definitions(orvane PRIVATE ORVANE_VERSION="${orvane_version}"
                                          ORVANE_RELEASED="${orvane_released}")
configure_file(share/orvane.6x ${CMAKE_CURRENT_BINARY_DIR}/orvane.6x @ONLY)
# The entry's date, in seconds since 1970, is the time of everything in the packages.
execute_process(COMMAND date -u -d "${orvane_date}" +%s OUTPUT_VARIABLE orvane_source_date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_PACKAGE_VERSION ${orvane_version})
set(CPACK_PACKAGE_CONTACT ${orvane_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "storm screen saver for XScreenSaver")
set(CPACK_PACKAGE_DESCRIPTION "The desktop torn apart by a storm of block copies, swept clean and
torn apart again: the Orvane.scr screen saver as an XScreenSaver hack.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Like the hacks of xscreensaver-data-extra: xscreensaver-data holds xscreensaver-getimage, which
# turns the user's image settings into the picture; the daemon is only recommended, since other
# desktops' savers run the hacks too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS xscreensaver-data)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_PROJECT_CONFIG_FILE ${orvane_package}/source_date.cmake)
set(CPACK_ORVANE_SOURCE_DATE_EPOCH ${orvane_source_date})
include(${orvane_package}/rpm.cmake)
include(CPack)
