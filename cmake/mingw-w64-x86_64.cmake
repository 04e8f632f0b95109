# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, the
# variant whose threads are POSIX threads (std::thread needs them):
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MERIDANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MERIDANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MERIDANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MERIDANE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MERIDANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the threads library go into each executable, so
# that it needs no DLL beyond those every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine on the build machine (Debian's wine starts
# 64-bit programs with wine64).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
