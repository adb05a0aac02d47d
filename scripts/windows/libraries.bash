# Sourced by the Windows build scripts: the libraries of the core, the command line and the
# tests, cross-built from Debian's own source packages (see cross-build.bash).
#
#   windows_build_libraries
#
# builds what is missing and leaves the prefixes in `windows_built_prefixes`, the ICU libraries
# (named with an s when static, which CMake's finder expects from MSVC only) in
# `windows_icu_libraries` as CMake arguments.

# shellcheck source=scripts/windows/cross-build.bash
source "$(dirname "${BASH_SOURCE[0]}")/cross-build.bash"

# ICU: only the common library (normalisation, character properties, converters), with a data
# library of just the converters and the NFKC data: about 5 MB instead of 31 MB. ICU's cross
# build wants a native build folder for its tools; Debian's icu-devtools of the same upstream
# version stands in for one (configure reads only its config/icucross.mk), and packages the
# data: icupkg picks the items out of ICU's prebuilt data, genccode turns them into assembly.
windows_build_icu() {
    local source=$1 build=$2 prefix=$3 version tools major
    version=$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"$/\1/p' "$source/common/unicode/uvernum.h")
    tools=$(dpkg-query -W -f '${Version}' icu-devtools)
    if [[ ${tools%%-*} != "$version" ]]; then
        echo "icu-devtools $tools cannot stand in for the tools of ICU $version" >&2
        return 1
    fi
    major=${version%%.*}
    mkdir -p "$build/host/config"
    printf 'CROSS_ICU_VERSION=%s\nTOOLEXEEXT=\nTOOLBINDIR=/usr/sbin\n' "$version" \
        >"$build/host/config/icucross.mk"
    : >"$build/host/config/icucross.inc"
    cd "$build"
    "$source/configure" --host=$windows_triple --prefix="$prefix" \
        --with-cross-build="$build/host" --enable-static --disable-shared \
        --with-data-packaging=static --disable-tools --disable-tests --disable-samples \
        --disable-extras --disable-icuio --disable-layoutex \
        CC=$windows_triple-gcc-posix CXX=$windows_triple-g++-posix CFLAGS=-O2 CXXFLAGS=-O2
    mkdir -p lib bin  # made by the top Makefile, which is not run
    make -j "$windows_jobs" -C common
    make -C common install

    local archive="$source/data/in/icudt${major}l.dat" data="$build/data"
    mkdir -p "$data/items"
    icupkg -l "$archive" | grep -E '\.cnv$|^cnvalias\.icu$|^nfkc\.nrm$' >"$data/items.lst"
    icupkg -x "$data/items.lst" -d "$data/items" "$archive"
    icupkg -tl -s "$data/items" -a "$data/items.lst" new "$data/icudt${major}l.dat"
    genccode -a gcc-mingw64 -e "icudt$major" -d "$data" "$data/icudt${major}l.dat"
    $windows_triple-gcc-posix -c "$data/icudt${major}l_dat.S" -o "$data/icudt.o"
    $windows_triple-ar rcs "$prefix/lib/libsicudt.a" "$data/icudt.o"
    install -D -m 644 "$data/icudt${major}l.dat" "$prefix/share/icu/icudt${major}l.dat"
}

# zlib, static like the rest. mingw-w64's own zlib package is no stand-in: a link takes its
# import library before its libz.a, and a program that imports zlib1.dll does not start on a
# Windows that lacks one.
windows_build_zlib() {
    local source=$1 build=$2 prefix=$3
    cd "$build"
    CHOST=$windows_triple CC=$windows_triple-gcc-posix CFLAGS=-O2 "$source/configure" --static \
        --prefix="$prefix"
    make -j "$windows_jobs" libz.a
    make install
}

# Debian's security patches test `#if XML_DTD == 1`, which the CMake template defines empty.
windows_mend_expat() {
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' expat_config.h.cmake
}

windows_build_libraries() {
    # First: libzip finds it among the prefixes built before it.
    windows_cross_build zlib windows_build_zlib
    windows_cross_build --subdir source icu windows_build_icu
    local icu=$windows_prefix
    windows_icu_libraries=(-DICU_ROOT="$icu" -DICU_UC_LIBRARY_RELEASE="$icu/lib/libsicuuc.a"
        -DICU_DATA_LIBRARY_RELEASE="$icu/lib/libsicudt.a")
    windows_cross_build --subdir expat --prepare windows_mend_expat expat cmake \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
    windows_cross_build libzip cmake -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF \
        -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
    windows_cross_build cli11 cmake -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
        -DCLI11_BUILD_DOCS=OFF
    windows_cross_build googletest cmake -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}
