# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread needs). Libraries built for this target are searched under
# QUILLMERE_WINDOWS_PREFIX (a list of prefixes) as well as the toolchain's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMERE_WINDOWS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMERE_WINDOWS_TRIPLE}-windres)

# Passed on to try_compile projects, which see only the toolchain file and these variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILLMERE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMERE_WINDOWS_TRIPLE} ${QUILLMERE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
