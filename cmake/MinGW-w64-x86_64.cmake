# Cross-compiles the Windows x64 installer with Debian's MinGW-w64 (the posix
# thread model, which std::thread and std::mutex need).
#
# QUIBOR_WINDOWS_DEPS names the prefix with the static MinGW builds of the
# libraries that Debian's JUCE sources expect from the system, and of SQLite.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUIBOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUIBOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUIBOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUIBOR_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUIBOR_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUIBOR_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(QUIBOR_WINDOWS_DEPS "" CACHE PATH "Prefix with the static MinGW dependencies")
# try_compile projects get a fresh cache; this hands the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUIBOR_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${QUIBOR_MINGW_TRIPLE})
if(QUIBOR_WINDOWS_DEPS)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${QUIBOR_WINDOWS_DEPS}")
    list(PREPEND CMAKE_PREFIX_PATH "${QUIBOR_WINDOWS_DEPS}")
endif()

# Programs are the build machine's; headers, libraries and packages are the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The import libraries (libz.dll.a and the like) would make the executable
# need DLLs that Windows does not have.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# CTest runs the test executable under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
