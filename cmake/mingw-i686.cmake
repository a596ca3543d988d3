set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVANE_TRIPLE i686-w64-mingw32)
set(ORVANE_WINDOWS_MINOR 1)  # Windows XP is NT 5.1
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
