# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread needs). Libraries built for this target are searched under
# QUILLMERE_WINDOWS_PREFIX (a list of prefixes) as well as the toolchain's own root.
#
# Everything for this target is linked statically (scripts/windows/ builds the libraries that
# way): the programs run from any folder with no DLL beside them, the C++ runtime included.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMERE_WINDOWS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-windres)

# Passed on to try_compile projects, which see only the toolchain file and these variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLMERE_WINDOWS_PREFIX)
# The prefixes first: a library there wins over a copy the toolchain's root may hold (an
# import library of the same name among them, which would make the program need its DLL).
set(CMAKE_FIND_ROOT_PATH ${QUILLMERE_WINDOWS_PREFIX} /usr/${QUILLMERE_WINDOWS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static: the C and C++ runtimes and every library named by -l come from static archives.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Headers of ICU, expat and libzip declare DLL imports unless told the library is static.
set(CMAKE_C_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION -DXML_STATIC -DZIP_STATIC")
set(CMAKE_CXX_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION -DXML_STATIC -DZIP_STATIC")

# pkg-config reads only the .pc files of the prefixes, never the build machine's own, and
# gives the private dependencies too (-lz for libzip), which static linking needs.
set(QUILLMERE_WINDOWS_PKG_CONFIG_PATH "")
foreach(prefix IN LISTS QUILLMERE_WINDOWS_PREFIX)
    list(APPEND QUILLMERE_WINDOWS_PKG_CONFIG_PATH ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" QUILLMERE_WINDOWS_PKG_CONFIG_PATH "${QUILLMERE_WINDOWS_PKG_CONFIG_PATH}")
set(ENV{PKG_CONFIG_LIBDIR} "${QUILLMERE_WINDOWS_PKG_CONFIG_PATH}")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

# Test programs run under Wine, without address randomisation (scripts/windows/no-aslr.bash
# says why).
set(CMAKE_CROSSCOMPILING_EMULATOR setarch x86_64 --addr-no-randomize wine)
