# Sourced by the Windows build scripts: Wine and the cross-build of Quillmere itself.

# shellcheck source=scripts/windows/libraries.bash
source "$(dirname "${BASH_SOURCE[0]}")/libraries.bash"

# Wine with a prefix of its own under the cache, never ~/.wine: no dialog, no download of Mono
# or Gecko (nothing here needs them), and no chatter on stderr. The prefix is made once.
windows_wine_environment() {
    export WINEPREFIX="$windows_cache/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        windows_log "making the Wine prefix $WINEPREFIX"
        mkdir -p "$windows_cache"  # Wine makes the prefix, not the folders above it
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
}

# Configures the core, quillmere-cli and the tests for Windows in the folder $1, the libraries
# built first, and builds the targets named after it (all when none is). The desktop program
# and its window tests come in when Qt for Windows is cached (scripts/windows/build-qt, which
# takes an hour or more and is never started from here); windows_qt is then its prefix.
windows_build_programs() {
    local build=$1 prefixes ui=OFF
    shift
    windows_build_libraries
    prefixes=$(windows_prefixes)
    if windows_qt=$(scripts/windows/build-qt --if-cached 2>/dev/null); then
        prefixes+=";$windows_qt"
        ui=ON
    else
        windows_qt=""
        windows_log "no Qt for Windows cached: the desktop program is left out (make windows-desktop)"
    fi
    # -O2, as the Linux build: GCC 12 warns falsely of overlapping copies at -O3.
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DQUILLMERE_WINDOWS_PREFIX="$prefixes" "${windows_icu_libraries[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DQUILLMERE_BUILD_UI=$ui >/dev/null
    cmake --build "$build" -j "$windows_jobs" ${1:+--target "$@"}
}
