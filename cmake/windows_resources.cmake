# What Windows shows of a program before it runs, compiled into its .exe: the icon of the Linux
# desktop entry (also each window's icon: Qt's windows platform takes the resource IDI_ICON1),
# the version resource that Explorer's properties and the list of installed programs read, and
# the UTF-8 application manifest. The icon is drawn from the SVG at the sizes Explorer asks for.
find_program(QUILLMERE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QUILLMERE_ICOTOOL icotool REQUIRED)

set(quillmere_icon_svg ${PROJECT_SOURCE_DIR}/platform/linux/quillmere.svg)
set(quillmere_icon ${PROJECT_BINARY_DIR}/platform/windows/quillmere.ico)
set(quillmere_icon_pngs "")
foreach(size 16 24 32 48 64 256)
    set(png ${PROJECT_BINARY_DIR}/platform/windows/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${QUILLMERE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${quillmere_icon_svg}
        DEPENDS ${quillmere_icon_svg} VERBATIM)
    list(APPEND quillmere_icon_pngs ${png})
endforeach()
# 256 pixels as PNG inside the icon, as Windows stores its large icons; the others as bitmaps.
list(POP_BACK quillmere_icon_pngs quillmere_icon_large)
add_custom_command(OUTPUT ${quillmere_icon}
    COMMAND ${QUILLMERE_ICOTOOL} -c -o ${quillmere_icon} ${quillmere_icon_pngs}
        -r ${quillmere_icon_large}
    DEPENDS ${quillmere_icon_pngs} ${quillmere_icon_large} VERBATIM)
add_custom_target(quillmere_icon DEPENDS ${quillmere_icon})

# The version resource wants four numbers.
set(QUILLMERE_VERSION_NUMBERS "")
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        list(APPEND QUILLMERE_VERSION_NUMBERS 0)
    else()
        list(APPEND QUILLMERE_VERSION_NUMBERS ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN QUILLMERE_VERSION_NUMBERS "," QUILLMERE_VERSION_NUMBERS)

# quillmere_windows_resources(TARGET DESCRIPTION): the resources above for the program TARGET,
# DESCRIPTION being what Explorer shows as its file description.
function(quillmere_windows_resources target description)
    set(QUILLMERE_PROGRAM_DESCRIPTION ${description})
    set(QUILLMERE_PROGRAM_FILE ${target}.exe)
    set(QUILLMERE_ICON ${quillmere_icon})
    set(QUILLMERE_MANIFEST ${PROJECT_SOURCE_DIR}/platform/windows/utf-8.manifest)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/platform/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${quillmere_icon};${QUILLMERE_MANIFEST}")
    add_dependencies(${target} quillmere_icon)
endfunction()

# quillmere_embed_manifest(TARGET): the manifest alone, for the test programs that must run in
# the programs' code page.
function(quillmere_embed_manifest target)
    set(windows ${PROJECT_SOURCE_DIR}/platform/windows)
    target_sources(${target} PRIVATE ${windows}/utf-8.rc)
    set_property(SOURCE ${windows}/utf-8.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${windows})
endfunction()
