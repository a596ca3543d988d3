# The RPM package for Fedora and openSUSE (`cpack -G RPM`): the same install rules, files and
# strip step as the Debian package, with the fields as those distributions write them. Included
# by packaging.cmake, which sets the package's name, version, summary and description.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
# RPM's summary starts with a capital; Debian's synopsis does not.
set(CPACK_RPM_PACKAGE_SUMMARY "Storm screen saver for XScreenSaver")
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The licence by its SPDX name, which both distributions use (Debian's copyright says Expat).
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_VENDOR Telvik)
# Not relocatable: XScreenSaver finds its hacks only at their fixed paths under /usr. No Group
# (both distributions dropped the tag) and no URL (the project has no home page to name).
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_USER_BINARY_SPECFILE ${orvane_package}/rpm.template)
# The licence's text marked as such (%license), where the generic list would make it %doc.
set(CPACK_RPM_USER_FILELIST "%license /usr/share/doc/orvane/copyright")
# xscreensaver-getimage turns the user's image settings into the picture: Fedora ships it in
# xscreensaver-extras-base (which its hacks need), openSUSE in xscreensaver-data, as Debian does.
# The libraries the program links come from rpmbuild's own dependency finder. The daemon is only
# recommended, since other desktops' savers run the hacks too. CPack has no variables for that
# tag and the packager's, so they go in as lines of the header rpmbuild reads. No build-id links: the
# package holds the same files as the Debian one, and there is no debuginfo package for them.
set(CPACK_RPM_PACKAGE_REQUIRES "(xscreensaver-extras-base or xscreensaver-data)")
# rpmbuild takes SOURCE_DATE_EPOCH (source_date.cmake) as the build's time and the files' latest,
# and names no build host, so that two builds of the same sources give the same package.
set(CPACK_RPM_SPEC_MORE_DEFINE "Recommends: xscreensaver
Packager: ${CPACK_PACKAGE_CONTACT}
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible")
# The folders that XScreenSaver's and the system's packages own stay theirs; the package owns
# its documentation folder alone.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/libexec /usr/libexec/xscreensaver /usr/share/xscreensaver /usr/share/xscreensaver/config
    /usr/share/man /usr/share/man/man6 /usr/share/applications
    /usr/share/applications/screensavers)

# The changelog from the Debian changelog's entries, newest first, as RPM writes one:
# "* Sun Dec 20 2026 NAME <ADDRESS> - VERSION-RELEASE" and the entry's items as "- " lines.
set(orvane_rpm_changelog ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
file(READ ${orvane_debian}/changelog debian_changelog)
# One list element per line: the text's own semicolons are kept out of CMake's list syntax.
string(REPLACE ";" "<semicolon>" debian_changelog "${debian_changelog}")
string(REPLACE "\n" ";" debian_changelog "${debian_changelog}")
set(rpm_changelog "")
set(entry_items "")
foreach(line IN LISTS debian_changelog)
  if(line MATCHES "^orvane \\(([^)]+)\\)")
    set(entry_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  \\* (.*)$")
    string(APPEND entry_items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)$")
    string(APPEND entry_items "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES
         "^ -- (.+ <[^>]+>)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    string(APPEND rpm_changelog
           "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} "
           "${CMAKE_MATCH_1} - ${entry_version}-${CPACK_RPM_PACKAGE_RELEASE}\n${entry_items}\n")
    set(entry_items "")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" rpm_changelog "${rpm_changelog}")
file(WRITE ${orvane_rpm_changelog} "${rpm_changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${orvane_rpm_changelog})
