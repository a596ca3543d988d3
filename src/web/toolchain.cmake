# The web preset's compilers: Debian's emscripten. Its tools run on Debian's own Python and
# find their JavaScript parser (acorn) through NODE_PATH, for whoever starts a build, with or
# without the preset's environment.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(ORVANE_EMSCRIPTEN_ENV ${CMAKE_COMMAND} -E env EMSDK_PYTHON=/usr/bin/python3
    NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${ORVANE_EMSCRIPTEN_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVANE_EMSCRIPTEN_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${ORVANE_EMSCRIPTEN_ENV})
