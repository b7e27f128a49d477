#!/usr/bin/env bash
# Signs a copy of the Windows installer the way a release build does, with a
# throw-away self-signed code-signing certificate, and checks the outcome:
# osslsigncode accepts the signature against that certificate and refuses it
# against another; the signature is the only change (the manifest and the
# version block are as they were, and the signature moved onto the unsigned
# copy gives the signed file); the password shows in no argument and no
# output; a signing that cannot be completed leaves the executable as it was.
# The signed copy is left in OUTPUT_DIR for the Wine test that runs it.
set -euo pipefail

exe=$1
signScript=$2
out=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

password="quibor-test-$RANDOM$RANDOM"
printf '%s\n' "$password" >"$work/password"
makeCertificate() {
    local name=$1
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=QUIBOR test signer $name" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
        -keyout "$work/$name.key" -out "$work/$name.pem" 2>/dev/null
}
makeCertificate signer
makeCertificate stranger
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" \
    -passout "file:$work/password" -out "$work/signer.p12"

# Every argument osslsigncode gets is written down, to look for the password.
realTool=$(command -v osslsigncode)
cat >"$out/bin/osslsigncode" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >>"$work/arguments"
exec "$realTool" "\$@"
EOF
chmod +x "$out/bin/osslsigncode"
export PATH="$out/bin:$PATH"

# The tests must not depend on a time-stamp server: CI has no network.
export QUIBOR_SIGN_PKCS12="$work/signer.p12" QUIBOR_SIGN_PASSWORD_FILE="$work/password" QUIBOR_SIGN_TIMESTAMP_URL=none

unsigned="$work/unsigned.exe"
cp "$exe" "$unsigned"
signed="$out/QUIBOR Installer.exe"
cp "$exe" "$signed"

messages=$("$signScript" "$signed" 2>&1) || fail "signing failed: $messages"
echo "$messages"
! grep -qF -- "$password" "$work/arguments" || fail "the password was passed as an argument"
! grep -qF -- "$password" <<<"$messages" || fail "the password was printed"
grep -q -- '-readpass' "$work/arguments" || fail "osslsigncode was not given the password file"

verify() {
    "$realTool" verify -CAfile "$1" -in "$signed" >"$work/verify.log" 2>&1
}
verify "$work/signer.pem" || fail "osslsigncode rejects the signature: $(cat "$work/verify.log")"
grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" || fail "not a SHA-256 signature: $(cat "$work/verify.log")"
! verify "$work/stranger.pem" || fail "osslsigncode accepts the signature against another certificate"

[[ "$(wrestool -l "$signed")" == "$(wrestool -l "$unsigned")" ]] || fail "signing changed the resource list"
for resource in "--type=24 --name=1" "--type=16"; do
    # shellcheck disable=SC2086
    wrestool -x --raw $resource "$unsigned" >"$work/before"
    # shellcheck disable=SC2086
    wrestool -x --raw $resource "$signed" >"$work/after"
    [[ -s "$work/before" ]] || fail "the executable has no resource $resource"
    cmp -s "$work/before" "$work/after" || fail "signing changed the resource $resource"
done

"$realTool" extract-signature -in "$signed" -out "$work/signature" >/dev/null
"$realTool" attach-signature -sigin "$work/signature" -CAfile "$work/signer.pem" \
    -in "$unsigned" -out "$work/reattached.exe" >/dev/null
cmp -s "$work/reattached.exe" "$signed" || fail "signing changed more than the signature"

# Each case: what is wrong, and the environment change that makes it so.
failures=(
    "a wrong password|QUIBOR_SIGN_PASSWORD_FILE=$work/wrong-password"
    "a missing password file|QUIBOR_SIGN_PASSWORD_FILE=$work/no-such-file"
    "a password file without a certificate|QUIBOR_SIGN_PKCS12="
    "an unreachable time-stamp server|QUIBOR_SIGN_TIMESTAMP_URL=http://127.0.0.1:1/"
)
printf 'not-the-password\n' >"$work/wrong-password"
for failure in "${failures[@]}"; do
    what=${failure%%|*}
    cp "$unsigned" "$work/target.exe"
    if env "${failure#*|}" "$signScript" "$work/target.exe" >"$work/failure.log" 2>&1; then
        fail "signing succeeded with $what"
    fi
    cmp -s "$work/target.exe" "$unsigned" || fail "$what changed the executable"
    [[ ! -e "$work/target.exe.signing" ]] || fail "$what left a partly signed file"
    ! grep -qF -- "$password" "$work/failure.log" || fail "$what printed the password"
done

echo "signing check passed"
