# Sourced by the Windows build scripts: cross-builds Debian source packages for 64-bit Windows
# (x86_64-w64-mingw32) into a cache outside the build tree, one prefix per package version.
#
#   windows_cross_build [--subdir DIR] [--prepare FUNC] PACKAGE KIND [ARG...]
#
# fetches the newest version of the Debian source package PACKAGE that the archive serves
# (`apt-get source`, which applies Debian's patches) into $windows_cache/src/, builds it with
# KIND and installs it into $windows_cache/PACKAGE-VERSION/, which it puts in `windows_prefix`
# and adds to `windows_built_prefixes` (so call it directly, not in a subshell). KIND is
#   cmake      CMake with the toolchain file, static libraries, Release; ARGs go to cmake
#   autotools  ./configure --host, static libraries; ARGs go to configure
#   FUNC       a shell function, called as FUNC SOURCE BUILD PREFIX ARG...
# --subdir: the build files are in that folder of the source; --prepare FUNC: called in the
# source folder before the build, to mend it. Libraries already built are found with
# windows_prefixes (a CMake list, for QUILLMERE_WINDOWS_PREFIX and the prefixes' pkg-config).
# Debian's copyright file of the package goes to PREFIX/share/doc/PACKAGE/copyright.
#
# A prefix is finished only once its stamp is written, last; the stamp holds a fingerprint of
# the recipe (KIND, ARGs and the functions named), so a changed recipe builds again. Each
# package is built under a lock, so that two builds sharing the cache wait for each other.

windows_cache=${QUILLMERE_WINDOWS_CACHE:-$HOME/.cache/quillmere-windows}
windows_triple=x86_64-w64-mingw32
windows_toolchain=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/toolchains/$windows_triple.cmake
# One job per processor this process may run on (nproc reads the affinity mask).
windows_jobs=${QUILLMERE_WINDOWS_JOBS:-$(nproc)}
windows_stamp=.quillmere-built
# Raised when what this file puts in a prefix changes, so that every prefix is built again.
windows_cache_revision=1
# Prefixes built so far in this run, in order: later ones may use earlier ones.
windows_built_prefixes=()

windows_log() { echo "windows: $*" >&2; }

# The versions of a source package the archive lists, newest first.
windows_source_versions() {
    local versions=() v i
    while read -r v; do
        for ((i = ${#versions[@]}; i > 0; i--)); do
            dpkg --compare-versions "$v" gt "${versions[i - 1]}" || break
            versions[i]=${versions[i - 1]}
        done
        versions[i]=$v
    done < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    printf '%s\n' "${versions[@]}"
}

# A version as Debian names its files, without the epoch: make takes a colon in a path for
# a target's separator.
windows_file_version() { echo "${1#*:}"; }

# Unpacks PACKAGE=VERSION under $windows_cache/src/PACKAGE_VERSION/ and prints the folder of
# its sources; fails (quietly) when the archive does not serve that version.
windows_fetch_source() {
    local package=$1 version=$2 folder dir
    folder="$windows_cache/src/${package}_$(windows_file_version "$version")"
    dir=$(find "$folder" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
    if [[ -z "$dir" || ! -f "$folder/.unpacked" ]]; then
        rm -rf "$folder" && mkdir -p "$folder"
        (cd "$folder" && apt-get source -qq -o APT::Sandbox::User=root "$package=$version") \
            >"$folder.log" 2>&1 || return 1
        touch "$folder/.unpacked"
        dir=$(find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    fi
    echo "$dir"
}

windows_prefixes() {
    local IFS=';'
    echo "${windows_built_prefixes[*]}"
}

# pkg-config sees only the .pc files of the prefixes, never the build machine's own.
windows_pkg_config_path() {
    local p path=""
    for p in "${windows_built_prefixes[@]}"; do path+="${path:+:}$p/lib/pkgconfig"; done
    echo "$path"
}

windows_build_cmake() {
    local source=$1 build=$2 prefix=$3
    shift 3
    PKG_CONFIG_LIBDIR=$(windows_pkg_config_path) cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DQUILLMERE_WINDOWS_PREFIX="$(windows_prefixes)" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$build" -j "$windows_jobs"
    cmake --install "$build"
}

windows_build_autotools() {
    local source=$1 build=$2 prefix=$3
    shift 3
    cd "$build"
    PKG_CONFIG_LIBDIR=$(windows_pkg_config_path) "$source/configure" --host=$windows_triple \
        --prefix="$prefix" --enable-static --disable-shared \
        CC=$windows_triple-gcc-posix CXX=$windows_triple-g++-posix "$@"
    make -j "$windows_jobs"
    make install
}

# What a build of a package depends on besides its sources: SUBDIR PREPARE KIND ARG...
windows_fingerprint() {
    local subdir=$1 prepare=$2 kind=$3 recipe
    shift 3
    case $kind in
        cmake | autotools) recipe="$kind $*" ;;
        *) recipe="$(declare -f "$kind") $*" ;;
    esac
    [[ -n $prepare ]] && recipe+=" $(declare -f "$prepare")"
    sha256sum <<<"$recipe $subdir $windows_triple $windows_cache_revision" | cut -c1-16
}

windows_cross_build() {
    local subdir="" prepare="" package kind version source prefix fingerprint
    while [[ $1 == --* ]]; do
        case $1 in
            --subdir) subdir=$2 ;;
            --prepare) prepare=$2 ;;
        esac
        shift 2
    done
    package=$1 kind=$2
    shift 2
    fingerprint=$(windows_fingerprint "$subdir" "$prepare" "$kind" "$@")

    local versions
    mapfile -t versions < <(windows_source_versions "$package")
    if [[ ${#versions[@]} -eq 0 || -z ${versions[0]} ]]; then
        windows_log "apt knows no source package $package: are the deb-src entries there" \
            "(scripts/install-deps --windows) and the lists current (apt-get update)?"
        return 1
    fi
    for version in "${versions[@]}"; do
        prefix="$windows_cache/$package-$(windows_file_version "$version")"
        mkdir -p "$windows_cache"
        exec {lock}>"$prefix.lock"
        flock "$lock"
        if [[ $(cat "$prefix/$windows_stamp" 2>/dev/null) == "$fingerprint" ]]; then
            exec {lock}>&-
            windows_built_prefixes+=("$prefix")
            windows_prefix=$prefix
            return 0
        fi
        if ! source=$(windows_fetch_source "$package" "$version"); then
            exec {lock}>&-
            windows_log "the archive does not serve $package $version; trying an older version"
            continue
        fi
        windows_log "building $package $version (log: $prefix.log)"
        rm -rf "$prefix" "$prefix.build"
        mkdir -p "$prefix" "$prefix.build"
        # Every step must succeed: errexit holds inside the subshell only if the subshell is
        # no condition, so its status is taken with errexit off around it.
        local status errexit=${-//[^e]/}
        set +e
        (
            set -e
            cd "$source/$subdir"
            [[ -z $prepare ]] || "$prepare"
            case $kind in
                cmake) windows_build_cmake "$source/$subdir" "$prefix.build" "$prefix" "$@" ;;
                autotools) windows_build_autotools "$source/$subdir" "$prefix.build" "$prefix" "$@" ;;
                *) "$kind" "$source/$subdir" "$prefix.build" "$prefix" "$@" ;;
            esac
        ) >"$prefix.log" 2>&1
        status=$?
        [[ -n $errexit ]] && set -e
        if [[ $status -ne 0 ]]; then
            exec {lock}>&-
            windows_log "building $package $version failed; the end of $prefix.log:"
            tail -n 30 "$prefix.log" >&2
            return 1
        fi
        rm -rf "$prefix.build"
        # Debian's account of the package's authors and licences, for whoever ships it.
        install -D -m 644 "$source/debian/copyright" "$prefix/share/doc/$package/copyright"
        echo "$fingerprint" >"$prefix/$windows_stamp"
        exec {lock}>&-
        windows_built_prefixes+=("$prefix")
        windows_prefix=$prefix
        return 0
    done
    windows_log "the archive serves no version of $package that can be fetched (apt-get update?)"
    return 1
}
