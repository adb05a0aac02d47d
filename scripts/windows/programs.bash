# Sourced by the Windows build scripts: Wine and the cross-build of Quillmere itself.

# shellcheck source=scripts/windows/libraries.bash
source "$(dirname "${BASH_SOURCE[0]}")/libraries.bash"

# The version of the programs, from project() in the top CMakeLists.txt, where alone it is written.
windows_version=$(sed -n 's/^project(quillmere VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")

# Wine with a prefix of its own under the cache, never ~/.wine: no dialog, no download of Mono
# or Gecko (nothing here needs them), and no chatter on stderr. The prefix is made once.
# Wine turns Unix file names into Windows ones in the Unix locale: without a UTF-8 one (LANG
# unset, as in a minimal root or a container) every Chinese file name would break.
windows_wine_environment() {
    export WINEPREFIX="$windows_cache/wine-prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=C.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        windows_log "making the Wine prefix $WINEPREFIX"
        mkdir -p "$windows_cache"  # Wine makes the prefix, not the folders above it
        wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
}

# Configures both programs and the tests for Windows in the folder $1, the libraries and Qt
# built first where they are not cached (Qt: scripts/windows/build-qt), and builds the targets
# named after it (all when none is); windows_qt is Qt's prefix. Building the tests lists them
# by running them under Wine, so Wine is set up first.
windows_build_programs() {
    local build=$1
    shift
    windows_wine_environment
    windows_build_libraries
    windows_qt=$(scripts/windows/build-qt)
    # -O2, as the Linux build: GCC 12 warns falsely of overlapping copies at -O3. The libraries
    # that pkg-config names are looked up again each time (-U), in the prefixes of this run.
    cmake -S . -B "$build" -G Ninja -U 'pkgcfg_lib_*' -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DQUILLMERE_WINDOWS_PREFIX="$(windows_prefixes);$windows_qt" "${windows_icu_libraries[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
    cmake --build "$build" -j "$windows_jobs" ${1:+--target "$@"}
}
