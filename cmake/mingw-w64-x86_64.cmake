# Cross build for 64-bit Windows with Debian's MinGW-w64, the POSIX-threads
# variant (so <thread> and <mutex> work). The programs carry their own
# libstdc++, libgcc and winpthread: only SDL2.dll ships beside them.
# Built programs (the tests, the data tools) run under Wine.
#
#   cmake -S . -B build-windows/tree -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVEXTRON_WINDOWS_PREFIX=<where SDL2, libpng, zlib and GoogleTest are installed>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VEXTRON_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEXTRON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXTRON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXTRON_MINGW_TRIPLE}-windres)

# try_compile projects see only the cache, so the prefix travels there too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXTRON_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${VEXTRON_MINGW_TRIPLE} ${VEXTRON_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must read the Windows libraries' .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${VEXTRON_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The threads library whole and static, so libstdc++ finds it linked in and
# no libwinpthread-1.dll is needed.
set(VEXTRON_STATIC_RUNTIME
    "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${VEXTRON_STATIC_RUNTIME})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${VEXTRON_STATIC_RUNTIME})

# A Wine prefix of the build's own (made on first use) and SDL2.dll on
# Wine's search path.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXTRON_WINE_PREFIX)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPATH=${VEXTRON_WINDOWS_PREFIX}/bin)
if(VEXTRON_WINE_PREFIX)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR WINEPREFIX=${VEXTRON_WINE_PREFIX})
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR wine)
