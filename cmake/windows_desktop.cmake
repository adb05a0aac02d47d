# The desktop program on Windows, included by ui/ where quillmere_ui is made. Qt is linked
# statically (scripts/windows/build-qt): the windows platform plugin, the Windows styles and the
# image formats come in with it. What a program would otherwise find beside a shared Qt is
# compiled in: Qt's Chinese texts for its standard buttons (确定, 取消, 打开), and the qt.conf
# that points Qt at them. Resources are added where their target is made: generated sources
# are not seen from another folder.
set(QUILLMERE_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "Qt's translations (Debian's qt6-translations-l10n)")
set(qtbase_zh_CN ${QUILLMERE_QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm)
if(NOT EXISTS ${qtbase_zh_CN})
    message(FATAL_ERROR "${qtbase_zh_CN} is missing: install qt6-translations-l10n")
endif()
set(qt_conf ${PROJECT_SOURCE_DIR}/platform/windows/qt.conf)
set_source_files_properties(${qtbase_zh_CN} PROPERTIES QT_RESOURCE_ALIAS translations/qtbase_zh_CN.qm)
set_source_files_properties(${qt_conf} PROPERTIES QT_RESOURCE_ALIAS qt/etc/qt.conf)
qt_add_resources(quillmere_ui quillmere_windows_qt PREFIX / FILES ${qt_conf} ${qtbase_zh_CN})

set(QUILLMERE_OFFSCREEN_FONTS
    /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    CACHE STRING "Fonts linked beside the programs that draw offscreen")

# For a program that draws offscreen (the window tests, the screenshot renderer), called in the
# folder that makes it: with a static Qt that platform is linked in by name, and the plugin's
# imported target is seen only below the folder that found Qt. Offscreen, Qt on Windows draws
# with FreeType from the fonts in lib/fonts beside the program (its default font folder): here
# the faces that the Linux tests find through fontconfig (fonts-noto-cjk, fonts-liberation2).
function(quillmere_draw_offscreen program)
    qt_import_plugins(${program} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    get_target_property(program_dir ${program} BINARY_DIR)
    file(MAKE_DIRECTORY ${program_dir}/lib/fonts)
    foreach(font IN LISTS QUILLMERE_OFFSCREEN_FONTS)
        get_filename_component(font_name ${font} NAME)
        file(CREATE_LINK ${font} ${program_dir}/lib/fonts/${font_name} SYMBOLIC)
    endforeach()
endfunction()
