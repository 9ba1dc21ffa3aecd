# The window's pictures are drawn as SVG files and rendered to PNG at build time, at the heights the
# window shows them and at twice those for high-density screens: the program needs no SVG renderer at
# run time (Qt Svg is not to be had for the Windows build), and every platform takes the same path.

find_program(KX_RSVG_CONVERT rsvg-convert REQUIRED)

# kx_render_svg(<list variable> OUTPUT_DIR <dir> HEIGHTS <h>... SOURCES <file.svg>...)
# Renders each source to "<stem>_<h>.png" and "<stem>_<h>@2x.png" in the output folder and appends the
# PNG files to the list variable.
function(kx_render_svg out_var)
    cmake_parse_arguments(ARG "" "OUTPUT_DIR" "HEIGHTS;SOURCES" ${ARGN})
    set(pictures ${${out_var}})
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(stem "${source}" NAME_WE)
        get_filename_component(source_path "${source}" ABSOLUTE)
        set(outputs "")
        set(commands "")
        foreach(height IN LISTS ARG_HEIGHTS)
            math(EXPR double "${height} * 2")
            foreach(variant "${height};" "${double};@2x")
                list(GET variant 0 pixels)
                list(GET variant 1 suffix)
                set(png "${ARG_OUTPUT_DIR}/${stem}_${height}${suffix}.png")
                list(APPEND outputs "${png}")
                list(APPEND commands COMMAND "${KX_RSVG_CONVERT}" --keep-aspect-ratio --height=${pixels}
                                             --output "${png}" "${source_path}")
            endforeach()
        endforeach()
        add_custom_command(OUTPUT ${outputs}
                           COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_OUTPUT_DIR}"
                           ${commands}
                           DEPENDS "${source_path}"
                           COMMENT "Rendering ${stem}.svg"
                           VERBATIM)
        list(APPEND pictures ${outputs})
    endforeach()
    set(${out_var} ${pictures} PARENT_SCOPE)
endfunction()

# kx_render_windows_icon(<output.ico> SOURCE <file.svg>)
# The program icon of a Windows build: the drawing at the sizes Explorer, the task bar and the title bar
# ask for, in one .ico file.
function(kx_render_windows_icon ico)
    cmake_parse_arguments(ARG "" "SOURCE" "" ${ARGN})
    find_program(KX_ICOTOOL icotool REQUIRED)
    get_filename_component(source_path "${ARG_SOURCE}" ABSOLUTE)
    get_filename_component(dir "${ico}" DIRECTORY)
    set(pngs "")
    set(commands "")
    foreach(size 16 24 32 48 64 256)
        set(png "${dir}/icon_${size}.png")
        # The largest size is kept as PNG inside the icon, as Windows expects it.
        if(size EQUAL 256)
            list(APPEND pngs "--raw=${png}")
        else()
            list(APPEND pngs "${png}")
        endif()
        list(APPEND commands COMMAND "${KX_RSVG_CONVERT}" --keep-aspect-ratio --width=${size} --height=${size}
                                     --output "${png}" "${source_path}")
    endforeach()
    add_custom_command(OUTPUT "${ico}"
                       COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
                       ${commands}
                       COMMAND "${KX_ICOTOOL}" --create --output "${ico}" ${pngs}
                       DEPENDS "${source_path}"
                       COMMENT "Rendering the program icon"
                       VERBATIM)
endfunction()
