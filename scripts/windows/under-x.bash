# Sourced by the scripts that drive the real desktop program under Wine on an X server without a
# screen (Xvfb), from outside, as an operator would: keys, the clipboard, window geometry and
# pictures through the X side (xdotool, xclip, ImageMagick's import).
#
#   windows_under_x WIDTHxHEIGHT [DPI]
#
# makes a new Wine prefix (a bare one, as on a PC that never ran the program; DPI sets Windows'
# scaling, 96 being 100 %), starts Xvfb of that size on a free display and puts the folder
# `x_work` at the callers' disposal; everything is ended and removed on exit. Then:
#   windows_start EXE LOG    runs EXE under Wine in x_work, its output to LOG
#   window_id TITLE          waits for a window of exactly that title, prints its X id; fails
#                            (with a picture of the screen in x_pictures) when a box titled
#                            错误 or 提示 comes instead, or nothing within a minute
#   window_gone TITLE        waits until no window of that title is shown, and for the window
#                            below to paint again
#   shot ID NAME             a PNG of that window, x_pictures/NAME.png
#   press ID KEY...          keys to that window, as typed
#   geometry ID              "X Y WIDTH HEIGHT" of the window on the screen
#   import_list MAIN TABS SIDE FILE
#                            moves the focus of the main window on by TABS to an import button,
#                            chooses FILE (a Unix path) in the file dialog, closes the success box
# Needs Xvfb, xdotool, xclip and imagemagick (scripts/install-deps --windows-desktop), with
# fonts-wine for Wine's own Tahoma: without it, text typed into entries is drawn invisibly.

# shellcheck source=scripts/windows/programs.bash
source "$(dirname "${BASH_SOURCE[0]}")/programs.bash"

windows_under_x() {
    local screen=$1 dpi=${2:-96}
    windows_wine_environment
    x_work=$(mktemp -d)
    x_pictures=${x_pictures:-$x_work}
    x_xvfb_pid="" x_program_pid=""
    # Ended by a signal (a timeout), the script still ends its X server and Wine.
    trap windows_end_x EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    export WINEPREFIX=$x_work/prefix
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    # No window manager runs on Xvfb: windows that Wine left to one would each wait two seconds
    # for it when they close (winex11's wait_for_withdrawn_state), a file dialog or a box too.
    # Unmanaged, Wine places and focuses them itself, as Windows does.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Arial, as every Windows desktop has it: Liberation Sans has its metrics.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
    if [[ $dpi != 96 ]]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    fi
    wineserver --wait
    # A free display number, told by Xvfb itself.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$x_work/display" \
        >"$x_work/xvfb.log" 2>&1 &
    x_xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $x_work/display ]] && break
        sleep 0.1
    done
    [[ -s $x_work/display ]] || {
        echo "under-x: Xvfb did not start: $(cat "$x_work/xvfb.log")" >&2
        return 1
    }
    export DISPLAY=":$(<"$x_work/display")"
}

# Each step may find its process gone already; none may stop the others (errexit).
windows_end_x() {
    if [[ -n $x_program_pid ]]; then
        kill "$x_program_pid" 2>/dev/null || true
        wait "$x_program_pid" 2>/dev/null || true
    fi
    # The server writes the prefix's registry as it ends: it is waited for before the removal.
    if [[ -n ${WINEPREFIX-} && $WINEPREFIX == "$x_work"/* ]]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [[ -n $x_xvfb_pid ]]; then
        kill "$x_xvfb_pid" 2>/dev/null || true
        wait "$x_xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$x_work"
}

windows_start() {
    local exe=$1 log=$2
    (cd "$x_work" && exec wine "$exe" >"$log" 2>&1) &
    x_program_pid=$!
}

window_id() {
    local id refusal
    for _ in $(seq 120); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
        if [[ -n $id ]] && xdotool getwindowgeometry "$id" >/dev/null 2>&1; then
            sleep 1 # let it paint
            echo "$id"
            return 0
        fi
        for refusal in 错误 提示; do
            if xdotool search --onlyvisible --name "^$refusal\$" >/dev/null 2>&1; then
                import -window root "$x_pictures/failure.png"
                echo "under-x: a box titled $refusal came instead of \"$1\" (see $x_pictures/failure.png)" >&2
                return 1
            fi
        done
        sleep 0.5
    done
    import -window root "$x_pictures/failure.png"
    echo "under-x: no window titled \"$1\" (see $x_pictures/failure.png)" >&2
    return 1
}

window_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || break
        sleep 0.2
    done
    sleep 0.5
}

shot() {
    import -window "$1" "$x_pictures/$2.png"
    echo "under-x: $x_pictures/$2.png" >&2
}

press() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key --delay 100 "$@"
}

geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    echo "$X $Y $WIDTH $HEIGHT"
}

import_list() {
    local main=$1 tabs=$2 side=$3 file=$4 dialog box
    for _ in $(seq "$tabs"); do press "$main" Tab; done
    press "$main" space
    dialog=$(window_id "选择${side}文件")
    # The path goes in through the clipboard: typed keys lose characters outside the keymap.
    printf 'Z:%s' "${file//\//\\}" | xclip -selection clipboard
    press "$dialog" ctrl+a ctrl+v
    sleep 1
    shot "$dialog" "file-dialog-$side"
    press "$dialog" Return
    box=$(window_id 成功)
    shot "$box" "imported-$side"
    press "$box" Return
    window_gone 成功
}
