# At install time (orvane_install_folders in Uninstall.cmake): writes down, in a file of
# ORVANE_RECORD's for this DESTDIR (its first line DESTDIR=...), each folder of
# ORVANE_DESTINATIONS (under the prefix) that is not there yet and each of its parents not there,
# for the uninstall to remove. The first such step of an install starts the file afresh; the
# files of DESTDIRs since gone are dropped.
set(destdir "$ENV{DESTDIR}")
string(MD5 key "${destdir}")
set(record "${ORVANE_RECORD}/${key}.txt")
if(NOT DEFINED orvane_install_folders_begun)
  set(orvane_install_folders_begun TRUE)
  file(GLOB others "${ORVANE_RECORD}/*.txt")
  foreach(other IN LISTS others)
    file(STRINGS "${other}" first LIMIT_COUNT 1)
    string(REGEX REPLACE "^DESTDIR=" "" first "${first}")
    if(NOT first STREQUAL "" AND NOT IS_DIRECTORY "${first}")
      file(REMOVE "${other}")
    endif()
  endforeach()
  file(WRITE "${record}" "DESTDIR=${destdir}\n")
endif()
foreach(destination IN LISTS ORVANE_DESTINATIONS)
  set(folder "${CMAKE_INSTALL_PREFIX}/${destination}")
  cmake_path(ABSOLUTE_PATH folder NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  while(NOT folder STREQUAL "/" AND NOT EXISTS "${destdir}${folder}")
    file(APPEND "${record}" "${folder}\n")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
