# Shared build helpers: warnings, header-only dependencies and test registration.

function(kx_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # Qt's string safety: every conversion between bytes and text names its encoding, URLs are built
    # on purpose, and loops are range-based. Without Qt headers these change nothing.
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                 QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH)
    # GCC 12 at -O3 reports overlapping copies inside std::string concatenation that cannot happen
    # (GCC bug 105651), which breaks the optimised build under -Werror.
    target_compile_options(${target} PRIVATE
        $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
    if(KX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# nlohmann/json and doctest are header-only Debian packages. A cross build must not see the host's
# /usr/include as a whole, so it gets a folder that holds links to just those two header trees.
macro(kx_find_header_only_deps)
    if(CMAKE_CROSSCOMPILING)
        set(_kx_hdr "${CMAKE_BINARY_DIR}/host-headers")
        file(MAKE_DIRECTORY "${_kx_hdr}")
        foreach(_dir nlohmann doctest boost)
            if(NOT EXISTS "${_kx_hdr}/${_dir}")
                file(CREATE_LINK "/usr/include/${_dir}" "${_kx_hdr}/${_dir}" SYMBOLIC)
            endif()
        endforeach()
        add_library(kx_nlohmann INTERFACE)
        target_include_directories(kx_nlohmann SYSTEM INTERFACE "${_kx_hdr}")
        add_library(nlohmann_json::nlohmann_json ALIAS kx_nlohmann)
        add_library(kx_doctest INTERFACE)
        target_include_directories(kx_doctest SYSTEM INTERFACE "${_kx_hdr}")
        add_library(doctest::doctest ALIAS kx_doctest)
        set(Boost_INCLUDE_DIR "${_kx_hdr}")
    else()
        find_package(nlohmann_json 3.11 REQUIRED)
        find_package(doctest REQUIRED)
    endif()
endmacro()

# A cross build for Windows runs its programs under Wine through a small launcher in the build folder
# (see wine-run.sh.in): CTest uses it as the emulator, and so can a developer.
macro(kx_setup_wine)
    if(WIN32 AND CMAKE_CROSSCOMPILING)
        set(KX_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
        set(KX_WINE_TEST_PREFIXES "${CMAKE_BINARY_DIR}/wine-tests")
        # The MinGW runtime DLLs that every program of the build needs (one C++ runtime, shared).
        set(KX_MINGW_RUNTIME_DLLS "")
        foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                            OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
                message(FATAL_ERROR "MinGW runtime ${_dll} not found")
            endif()
            list(APPEND KX_MINGW_RUNTIME_DLLS "${_path}")
        endforeach()
        set(_dirs "${KX_WINDOWS_DEPS}/bin")
        foreach(_dll IN LISTS KX_MINGW_RUNTIME_DLLS)
            get_filename_component(_dir "${_dll}" DIRECTORY)
            list(APPEND _dirs "${_dir}")
        endforeach()
        list(REMOVE_DUPLICATES _dirs)
        set(KX_WINEPATH "")
        foreach(_dir IN LISTS _dirs)
            string(REPLACE "/" "\\" _dir "Z:${_dir}")
            string(APPEND KX_WINEPATH "${_dir};")
        endforeach()
        configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run"
                       @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                       WORLD_READ WORLD_EXECUTE)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
    endif()
endmacro()

# Two Wine programs started at once on a new, empty prefix race while it is made ("wine: chdir to
# …/server-… : No such file or directory"). One test makes the prefix and waits for Wine to settle; every
# test that runs under Wine requires it, so `ctest -j` on a fresh machine starts them only afterwards.
function(kx_add_wine_prefix_fixture)
    if(NOT KX_WINE_PREFIX)
        return()
    endif()
    add_test(NAME wine_prefix_setup
             COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/wine_prefix_setup.sh" "${KX_WINE_PREFIX}"
                     "${KX_WINE_TEST_PREFIXES}" ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix)
    # Shows that no test was registered without the fixture.
    add_test(NAME wine_prefix_required_by_all_test
             COMMAND ${CMAKE_COMMAND} "-DCTEST=${CMAKE_CTEST_COMMAND}" "-DBUILD_DIR=${CMAKE_BINARY_DIR}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/check_wine_fixture.cmake")
endfunction()

# Marks tests that run under Wine in a cross build; each gets a Wine prefix of its own (wine-run.sh.in).
function(kx_runs_under_wine)
    if(KX_WINE_PREFIX)
        foreach(_test IN LISTS ARGN)
            set_tests_properties(${_test} PROPERTIES FIXTURES_REQUIRED wine_prefix)
            set_property(TEST ${_test} APPEND PROPERTY ENVIRONMENT "KX_WINE_TEST=${_test}")
        endforeach()
    endif()
endfunction()

# A Qt-free test built with doctest; under a cross build CTest runs it through the emulator (Wine).
function(kx_add_doctest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/doctest_main.cpp")
    target_link_libraries(${name} PRIVATE doctest::doctest ${ARG_LIBS})
    kx_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    kx_runs_under_wine(${name})
endfunction()

# On Linux, where this machine lets CTest make network namespaces (as root, or with user namespaces),
# every QtTest runs in one of its own with only loopback: tests that bind the product's fixed ports
# neither collide with each other nor with anything else on the machine, so they need no lock.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT DEFINED KX_TEST_OWN_NETWORK)
    execute_process(COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/own-network.sh" true
                    RESULT_VARIABLE _own_network OUTPUT_QUIET ERROR_QUIET)
    if(_own_network EQUAL 0)
        set(KX_TEST_OWN_NETWORK ON CACHE BOOL "Each test runs in a network namespace of its own")
    else()
        set(KX_TEST_OWN_NETWORK OFF CACHE BOOL "Each test runs in a network namespace of its own")
    endif()
    message(STATUS "Tests in network namespaces of their own: ${KX_TEST_OWN_NETWORK}")
endif()
if(KX_TEST_OWN_NETWORK)
    set(KX_TEST_NETWORK_LAUNCHER sh "${PROJECT_SOURCE_DIR}/scripts/own-network.sh")
else()
    set(KX_TEST_NETWORK_LAUNCHER "")
endif()

# Tests that bind or connect to the customer display's fixed port 4567 (the real binary does): they take
# turns unless each runs in its own network.
function(kx_uses_display_port)
    if(NOT KX_TEST_OWN_NETWORK)
        set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK display_port_4567)
    endif()
endfunction()

# A QtTest executable, one per unit.
function(kx_add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    kx_warnings(${name})
    if(KX_TEST_NETWORK_LAUNCHER)
        add_test(NAME ${name} COMMAND ${KX_TEST_NETWORK_LAUNCHER} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    kx_runs_under_wine(${name})
endfunction()

# A libFuzzer target. CTest runs it briefly on its seed corpus; new inputs go to a folder of the build tree.
function(kx_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    kx_warnings(${name})
    set(_work "${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus")
    add_test(NAME ${name}
             COMMAND sh -c "mkdir -p '${_work}' && exec \"$0\" -max_total_time=${KX_FUZZ_SECONDS} -seed=1 '${_work}' '${ARG_CORPUS}'"
                     $<TARGET_FILE:${name}>)
endfunction()
