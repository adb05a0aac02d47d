# Sourced first by the scripts that run Windows programs under Wine, before anything else they
# do: runs the script again, with everything it starts, without address space randomisation.
# Debian's Wine comes without the preloader that keeps the addresses Wine needs free, so with
# randomisation a Wine process fails to start now and then, silently under WINEDEBUG=-all
# ("failed to map the shared user data": something already lies where Wine puts it). Seen here
# about once in a few thousand starts, so about once in ten runs of the tests.
if [[ -z ${QUILLMERE_WINE_NO_ASLR-} ]]; then
    export QUILLMERE_WINE_NO_ASLR=1
    exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi
