# Sourced by the Windows package scripts: Authenticode signatures with osslsigncode, where a
# certificate is given in the environment:
#   QUILLMERE_SIGNING_CERTIFICATE  the certificate with its private key, a PKCS#12 file (.pfx)
#   QUILLMERE_SIGNING_PASSWORD     the password of that file
# The password reaches osslsigncode through a pipe (-readpass), never on a command line that
# ps would show, and is written nowhere.

# Whether to sign: both given; one without the other is a mistake to stop at.
windows_signing_configured() {
    local certificate=${QUILLMERE_SIGNING_CERTIFICATE-} password=${QUILLMERE_SIGNING_PASSWORD-}
    if [[ -z $certificate && -z $password ]]; then
        return 1
    fi
    if [[ -z $certificate || -z $password ]]; then
        echo "windows: QUILLMERE_SIGNING_CERTIFICATE and QUILLMERE_SIGNING_PASSWORD go together;" \
            "only one is set" >&2
        exit 1
    fi
    if [[ ! -r $certificate ]]; then
        echo "windows: cannot read the signing certificate $certificate" >&2
        exit 1
    fi
}

# windows_sign FILE...: signs each file in place (.exe or .msi) with a SHA-256 signature that
# names the product.
windows_sign() {
    local file signed
    for file in "$@"; do
        signed="$file.signed"
        rm -f "$signed"
        osslsigncode sign -pkcs12 "$QUILLMERE_SIGNING_CERTIFICATE" \
            -readpass <(printf '%s' "$QUILLMERE_SIGNING_PASSWORD") \
            -h sha256 -n "Quillmere 账号核对工具" -in "$file" -out "$signed" >/dev/null
        mv "$signed" "$file"
    done
}
