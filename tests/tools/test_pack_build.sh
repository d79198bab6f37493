#!/usr/bin/env bash
# lectern-pack build, list, info and check on the test book and on books made by other
# tools (tests/fixtures/rc); stripped and damaged book executables.
set -u
pack=$1
viewer=$2
fixtures=$3
. "$(dirname "$0")/testlib.sh"
book=$fixtures/book
rc=$fixtures/rc

# A book folder becomes a runnable book executable.
check "build a folder" 0 "" "$pack" build "$book" -o "$tmp/book" --viewer "$viewer"
[ -x "$tmp/book" ] && passed=$((passed + 1)) || fail "output is executable"
check "the book runs" 0 "" "$tmp/book"
has "the book shows its title" "$tmp/out" "Тестовая книга"

cat >"$tmp/info.expected" <<'INFO'
Title: Тестовая книга
Author: Автор из манифеста
AuthorMail: reader@example.org
Info: Тестовая книга для проверки чтения пакета.\r\nВторая строка.
HiddenAuthor: Скрытый Автор
StatusText: Строка состояния тестовой книги
Version: 1.2.3.4 beta
INFO
check "info of a book executable" 0 "$tmp/info.expected" "$pack" info "$tmp/book"
check "info of the folder agrees" 0 "$tmp/info.expected" "$pack" info "$book"
check "toc of the book" 0 "" "$pack" toc "$tmp/book"
[ "$(wc -l <"$tmp/out")" -eq 4 ] && passed=$((passed + 1)) || fail "toc has 4 lines"
check "check finds nothing" 0 "" "$pack" check "$tmp/book"
[ ! -s "$tmp/out" ] && passed=$((passed + 1)) || fail "check printed something"
check "check of the folder" 0 "" "$pack" check "$book"

check "list" 0 "" "$pack" list "$tmp/book"
has "list names pages" "$tmp/out" "$(printf 'RT_HTML\tPAGE3\t0x0419\t')"
has "list names the version" "$tmp/out" "$(printf '#16\t#1\t0x0419\t')"

# strip keeps the book, and rebuilding from a book executable replaces its package.
cp "$tmp/book" "$tmp/stripped" && strip "$tmp/stripped"
check "info after strip" 0 "$tmp/info.expected" "$pack" info "$tmp/stripped"
check "rebuild over a book executable" 0 "" "$pack" build "$rc/book.windres.res" -o "$tmp/rebuilt" --viewer "$tmp/stripped"
check "rebuilt holds the new book" 0 "" "$pack" info "$tmp/rebuilt"
has "rebuilt title" "$tmp/out" "Title: Книга из rc"

# Books made elsewhere: windres .res, llvm-rc .res, PE32 and PE32+ linked by lld-link.
for src in book.windres.res book.llvm-rc.res book.pe32.exe book.pe32plus.exe; do
    check "build from $src" 0 "" "$pack" build "$rc/$src" -o "$tmp/from-${src%.*}" --viewer "$viewer"
    check "info from $src" 0 "" "$pack" info "$tmp/from-${src%.*}"
    has "$src status text" "$tmp/out" "StatusText: Строка состояния тестовой книги"
    has "$src version" "$tmp/out" "Version: 2.0.0.103 beta"
    check "toc of $src" 0 "" "$pack" toc "$rc/$src"
    has "$src chapter" "$tmp/out" "Глава"
    check "the $src book runs" 0 "" "$tmp/from-${src%.*}"
done

# Damaged book executables fail with one line naming the file, never a crash.
size=$(stat -c %s "$tmp/book")
crashes=0
for cut in 0 16 64 100 1000 $((size / 2)) $((size - 4096)) $((size - 100)) $((size - 1)); do
    head -c "$cut" "$tmp/book" >"$tmp/cut"
    "$pack" info "$tmp/cut" >/dev/null 2>"$tmp/err"
    code=$?
    [ "$code" -le 1 ] || { crashes=$((crashes + 1)); echo "cut at $cut: exit $code"; }
    [ "$code" -eq 0 ] || grep -qF "$tmp/cut" "$tmp/err" || { fail "cut at $cut: message lacks the file"; cat "$tmp/err"; }
done
for pos in 4 5 32 40 60 $((size - 200)) $((size - 64)) $((size - 30)); do
    cp "$tmp/book" "$tmp/bad"
    printf '\xff\xff\xff\xff' | dd of="$tmp/bad" bs=1 seek="$pos" conv=notrunc status=none
    "$pack" info "$tmp/bad" >/dev/null 2>&1
    code=$?
    [ "$code" -le 1 ] || { crashes=$((crashes + 1)); echo "damage at $pos: exit $code"; }
done
[ "$crashes" -eq 0 ] && passed=$((passed + 1)) || fail "$crashes damaged books crashed"

# check reports what would break a book, one line per finding naming the file.
cp -r "$book" "$tmp/broken"
rm "$tmp/broken/pages/PAGE2.html"
printf '<html><body><a href="/RT_HTML/PAGE9">x</a><img src="/RT_RCDATA/IMG5"><a href="/RT_HTML/PAGE1">ok</a></body></html>' >"$tmp/broken/pages/PAGE3.html"
printf '<html><head></head><body></body></html>' >"$tmp/broken/pages/PAGE4.html"
long=$(printf 'Слишком длинная строка состояния. %.0s' 1 2 3 4 5 6)
sed -i "s/^StatusText=.*/StatusText=$long/" "$tmp/broken/book.ini"
check "check of a broken folder" 1 "" "$pack" check "$tmp/broken"
has "missing page" "$tmp/out" "$tmp/broken/pages/PAGE2.html: missing: the manifest has 4 pages"
has "extra page" "$tmp/out" "$tmp/broken/pages/PAGE4.html: no section of the manifest has page number 4"
has "bad link" "$tmp/out" "$tmp/broken/pages/PAGE3.html: link to page number 9, which does not exist"
has "missing image" "$tmp/out" "$tmp/broken/pages/PAGE3.html: refers to /RT_RCDATA/IMG5, which the package lacks"
has "no charset" "$tmp/out" "$tmp/broken/pages/PAGE3.html: no charset declaration in the head"
has "long hidden string" "$tmp/out" "$tmp/broken/book.ini: StatusText is too long"
[ "$(grep -c . "$tmp/out")" -eq 7 ] && passed=$((passed + 1)) || { fail "seven findings"; cat "$tmp/out"; }
check "build refuses a hidden string too long" 1 "" "$pack" build "$tmp/broken" -o "$tmp/never" --viewer "$viewer"
has "build names the reason" "$tmp/err" "StatusText is too long"
[ ! -e "$tmp/never" ] && passed=$((passed + 1)) || fail "a refused build left an output"

# --copy-ext puts the book's media beside the output.
cp -r "$book" "$tmp/withmedia" && mkdir -p "$tmp/withmedia/ext/video" && cp "$fixtures/media/clip.webm" "$tmp/withmedia/ext/video/"
mkdir -p "$tmp/out-dir"
check "build with media" 0 "" "$pack" build "$tmp/withmedia" -o "$tmp/out-dir/book" --viewer "$viewer" --copy-ext
cmp -s "$fixtures/media/clip.webm" "$tmp/out-dir/ext/video/clip.webm" && passed=$((passed + 1)) || fail "media copied beside the book"

# search: one line per matching page, in page-number order.
check "build the search book" 0 "" "$pack" build "$fixtures/searchbook" -o "$tmp/sb" --viewer "$viewer"
printf '1\tЭлектричество\n2\tМагнетизм и ток\n' >"$tmp/search.expected"
check "search in capitals" 0 "$tmp/search.expected" "$pack" search "$tmp/sb" "  ТОК "
check "search without results" 1 "" "$pack" search "$tmp/sb" "сверхпроводимость"
[ ! -s "$tmp/out" ] && passed=$((passed + 1)) || fail "no results print nothing"
check "search with an empty query" 2 "" "$pack" search "$tmp/sb" "   "
has "empty query message" "$tmp/err" "Введите ключевое слово для поиска."

check "build without a viewer" 1 "" "$pack" build "$book" -o "$tmp/x" --viewer "$tmp/none"
check "build with a non-ELF viewer" 1 "" "$pack" build "$book" -o "$tmp/x" --viewer "$rc/book.pe32.exe"
check "build without output" 2 "" "$pack" build "$book"
check "list of a manifest" 1 "" "$pack" list "$book/manifest.xml"

finish
