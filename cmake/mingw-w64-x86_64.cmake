# Cross-compiles for Windows x86-64 with mingw-w64. The -posix compilers are named
# explicitly: the unsuffixed ones may use the win32 thread model, without std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEXO_CROSS x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEXO_CROSS}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXO_CROSS}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXO_CROSS}-windres)
find_program(CMAKE_AR ${VEXO_CROSS}-ar REQUIRED)
find_program(CMAKE_RANLIB ${VEXO_CROSS}-ranlib REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VEXO_CROSS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Fully static: without -static the program imports libwinpthread-1.dll and Wine
# exits silently with code 53.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
