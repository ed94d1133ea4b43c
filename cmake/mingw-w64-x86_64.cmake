# Cross-compiling for 64-bit Windows with Debian's mingw-w64, its posix thread model (the default
# win32 model has no std::thread or std::mutex). KLADIVO_WINDOWS_PREFIX is the folder the
# libraries were cross-built into (scripts/deps/build-windows.sh); libraries, headers and
# packages are looked for there and in the compiler's own folder only, never in the machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KL_MINGW}-windres)
set(CMAKE_AR ${KL_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KL_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${KL_MINGW}-strip CACHE FILEPATH "")

set(KLADIVO_WINDOWS_PREFIX "$ENV{KLADIVO_WINDOWS_PREFIX}" CACHE PATH "The cross-built libraries' folder")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KLADIVO_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${KL_MINGW} ${KLADIVO_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${KLADIVO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No interprocedural register allocation: on Windows it trusts that an inline function called
# from one object keeps the registers its copy there keeps, but the linker may keep another
# object's copy, compiled at another optimisation level (the tests' -Og beside the game's -O2).
# Seen here as std::mt19937's refill clobbering a register its caller still used.
set(CMAKE_C_FLAGS_INIT "-fno-ipa-ra")
set(CMAKE_CXX_FLAGS_INIT "-fno-ipa-ra")

# pkg-config reads the cross-built libraries' .pc files, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${KLADIVO_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${KL_MINGW}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Byte for byte the same files from any folder at any time: no time stamp in the PE headers, no
# build folder in the objects.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
