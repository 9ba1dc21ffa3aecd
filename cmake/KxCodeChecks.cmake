# `format` lays out every tracked C++ file as .clang-format says (scripts/check-format.sh checks it);
# `tidy` runs scripts/check-tidy.sh over this build tree.
find_program(KX_CLANG_FORMAT NAMES clang-format clang-format-14)
if(KX_CLANG_FORMAT)
    add_custom_target(format
        COMMAND sh -c "git ls-files -z -- '*.cpp' '*.h' | xargs -0 '${KX_CLANG_FORMAT}' -i"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        COMMENT "Formatting the tracked C++ files"
        VERBATIM)
endif()
add_custom_target(tidy
    COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/check-tidy.sh" "${CMAKE_BINARY_DIR}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    USES_TERMINAL
    VERBATIM)
