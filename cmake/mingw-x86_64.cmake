set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVANE_TRIPLE x86_64-w64-mingw32)
set(ORVANE_WINDOWS_MINOR 2)  # Windows XP x64 and Server 2003 are NT 5.2
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
