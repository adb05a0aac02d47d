# Sourced by install-deps. `apt-get source` needs deb-src entries, which a minimal Debian lacks;
# they are added beside the deb entries, for the same archives and suites.

apt_sources_dir=/etc/apt/sources.list.d

has_deb_src() {
    grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
        "$apt_sources_dir"/*.list "$apt_sources_dir"/*.sources
}

# Writes the deb-src copies of the deb entries: one-line entries to a .list file, deb822
# stanzas to a .sources file. `as_root` (from as-root.bash) runs the writes.
add_deb_src() {
    local lines stanzas
    lines=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
        "$apt_sources_dir"/*.list 2>/dev/null || true)
    stanzas=$(awk 'FNR == 1 && NR > 1 { print "" } { sub(/^Types:[[:space:]]*deb[[:space:]]*$/, "Types: deb-src"); print }' \
        "$apt_sources_dir"/*.sources 2>/dev/null || true)
    if [[ -n "$lines" ]]; then
        printf '%s\n' "$lines" | "${as_root[@]}" tee "$apt_sources_dir/quillmere-deb-src.list" >/dev/null
    fi
    if grep -q '^Types: deb-src$' <<<"$stanzas"; then
        printf '%s\n' "$stanzas" | "${as_root[@]}" tee "$apt_sources_dir/quillmere-deb-src.sources" >/dev/null
    fi
}
