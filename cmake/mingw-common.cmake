# Debian's win32-thread-model compilers: their runtime needs no winpthreads, whose imports
# (GetTickCount64 among them) would keep the program off Windows XP.
set(CMAKE_C_COMPILER ${ORVANE_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ORVANE_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${ORVANE_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test executables run under Wine inside the private display and prefix of the test run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-env.sh;exec)
