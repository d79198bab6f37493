#!/usr/bin/env bash
# Checks lectern-pack's output and exit codes on small manifests.
set -u
pack=$1
fixtures=$2
. "$(dirname "$0")/testlib.sh"

small=$fixtures/manifests/small.xml
printf '0\t0\t{0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9}\tМалая книга\n1\t1\t{10000000-0000-4000-8000-000000000001}\tПервая глава\n2\t2\t{10000000-0000-4000-8000-000000000002}\tРаздел 1.1\n3\t1\t{10000000-0000-4000-8000-000000000003}\tTab and \\ slash\n' >"$tmp/toc"
check "toc of a manifest" 0 "$tmp/toc" "$pack" toc "$small"

printf 'Title: Малая книга\nAuthor: Автор\nAuthorMail: author@example.org\nInfo: Учебник\\r\\nпо физике\n' >"$tmp/info"
check "info of a manifest" 0 "$tmp/info" "$pack" info "$small"

check "usage without arguments" 2 "" "$pack"
check "unknown command" 2 "" "$pack" frobnicate "$small"
check "missing argument" 2 "" "$pack" toc

check "missing file" 1 "" "$pack" toc "$tmp/nope.xml"
has "missing file is named" "$tmp/err" "$tmp/nope.xml"

printf '<Book>\n<Part></Book>\n' >"$tmp/bad.xml"
check "malformed manifest" 1 "" "$pack" info "$tmp/bad.xml"
has "malformed manifest names file and line" "$tmp/err" "$tmp/bad.xml: manifest is not well-formed XML: line 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] && passed=$((passed + 1)) || fail "one line on stderr"

finish
