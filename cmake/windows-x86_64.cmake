# Cross build of the whole program for 64-bit Windows with MinGW-w64 (posix threads), against the Qt,
# QCoro, QtKeychain and ICU that scripts/build-windows-deps.sh builds from Debian's sources. Every
# program links the shared C++ runtime, as the Qt libraries do: one runtime in the process.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The libraries' prefix: given, or where the script puts it for its present version.
if(NOT KX_WINDOWS_DEPS)
    execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-windows-deps.sh" --print-prefix
                    OUTPUT_VARIABLE KX_WINDOWS_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT EXISTS "${KX_WINDOWS_DEPS}/.complete")
    message(FATAL_ERROR "The Windows libraries are not built yet (${KX_WINDOWS_DEPS}): run scripts/build-windows-deps.sh")
endif()
set(KX_WINDOWS_DEPS "${KX_WINDOWS_DEPS}" CACHE PATH "Prefix of the Windows builds of Qt, QCoro, QtKeychain and ICU")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KX_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${KX_WINDOWS_DEPS}")
set(CMAKE_PREFIX_PATH "${KX_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# moc, rcc and uic are the host's (Debian's Qt of the same version).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(ICU_ROOT "${KX_WINDOWS_DEPS}")

