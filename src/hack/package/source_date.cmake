# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): every time in the package, of its
# archives and of the files in them, is the changelog's latest entry's, so that two builds of the
# same sources give the same package. A SOURCE_DATE_EPOCH given by the environment wins, as in
# Debian's own builds (which take it from the same changelog).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ORVANE_SOURCE_DATE_EPOCH}")
endif()
