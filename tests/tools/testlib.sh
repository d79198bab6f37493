# Shared by the command-line tests: run a command, compare exit code and output.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0

fail() { echo "FAIL $*"; failed=$((failed + 1)); }

check() {  # name, expected exit code, expected stdout file or "", command...
    local name=$1 code=$2 expect=$3
    shift 3
    "$@" >"$tmp/out" 2>"$tmp/err"
    local rc=$?
    if [ "$rc" -ne "$code" ]; then
        fail "$name: exit $rc, expected $code"; cat "$tmp/err"; return
    fi
    if [ -n "$expect" ] && ! diff -u "$expect" "$tmp/out"; then
        fail "$name: output differs"; return
    fi
    passed=$((passed + 1))
}

has() {  # name, file, text
    if grep -qF -- "$3" "$2"; then passed=$((passed + 1)); else
        fail "$1: $2 lacks '$3':"; cat "$2"; fi
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
