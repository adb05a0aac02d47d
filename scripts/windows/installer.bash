# Sourced by the Windows package scripts: the installer, built with wixl from
# platform/windows/quillmere.wxs.
#
#   windows_build_installer VERSION STAGE ICON OUTPUT
#
# packs the folder STAGE (the two programs, 使用说明.txt, licences/) as version VERSION of the
# installer OUTPUT, with the icon file ICON for the list of installed programs.
windows_build_installer() {
    local version=$1 stage icon output=$4 sources
    # wixl finds no file by an absolute path.
    stage=$(realpath --relative-to=. "$2")
    icon=$(realpath --relative-to=. "$3")
    sources=$(mktemp -d)
    find "$stage/licences" -type f | sort |
        wixl-heat -p "$stage/licences/" --directory-ref LICENCESFOLDER --component-group Licences \
            --var var.Licences >"$sources/licences.wxs"
    # wixl turns the texts into the code page that WINDOWS_LANGUAGE names (libgsf's choice, the
    # locale's otherwise): Chinese needs 936, and a text that the page cannot hold makes wixl
    # crash or drop it. It still marks the database as written in the reader's own code page,
    # so that every Windows but a Chinese one would show the names garbled: msibuild marks it
    # 936.
    WINDOWS_LANGUAGE=zh_CN wixl -a x64 -D Version="$version" -D Stage="$stage" \
        -D Licences="$stage/licences" -D Icon="$icon" -o "$output" \
        platform/windows/quillmere.wxs "$sources/licences.wxs"
    printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$sources/_ForceCodepage.idt"
    WINDOWS_LANGUAGE=zh_CN msibuild "$output" -i "$sources/_ForceCodepage.idt"
    rm -rf "$sources"
}
