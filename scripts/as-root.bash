# Sourced by the scripts that change the system.
#
# find_root sets `as_root` to what runs a command as root: nothing for root, `sudo` where sudo
# can be used. Where it cannot (not installed; it would ask for a password and there is no
# terminal to type it in; it refuses this user), it sets `no_root` to the reason and fails, so
# that the caller can say what to run as root instead of leaving sudo's own error.
find_root() {
    as_root=()
    no_root=""
    [[ $(id -u) -eq 0 ]] && return 0
    if ! command -v sudo >/dev/null 2>&1; then
        no_root="sudo is not installed"
    elif sudo -n true 2>/dev/null; then
        as_root=(sudo)
    elif ! { : </dev/tty; } 2>/dev/null; then
        no_root="sudo wants a password and there is no terminal to type it in"
    elif sudo -v; then
        as_root=(sudo)
    else
        no_root="sudo refused"
    fi
    [[ -z "$no_root" ]]
}

# The line that runs the given command as root through su, for the user to copy.
su_line() {
    local words
    words=$(printf '%q ' "$@")
    printf "su -c '%s'" "${words% }"
}
