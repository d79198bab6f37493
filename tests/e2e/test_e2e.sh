#!/usr/bin/env bash
# The sample book in a real X server (Xvfb), driven with real key presses and clicks
# (xdotool): caption, size, the find dialog, the print preview, the About box, closing,
# and nothing written under HOME.
set -u
book=$1
. "$(dirname "$0")/../tools/testlib.sh"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
home=$tmp/home
mkdir -p "$home"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

HOME=$home QTWEBENGINE_DISABLE_SANDBOX=1 "$book" >"$tmp/viewer.log" 2>&1 &
viewer=$!
cleanup() { kill "$viewer" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; }
trap 'cleanup; rm -rf "$tmp"' EXIT

windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
wait_windows() {  # name, count
    for _ in $(seq 300); do [ "$(windows "$1")" -eq "$2" ] && return 0; sleep 0.1; done
    return 1
}

title="Основы информатики"
wait_windows "^$title\$" 1 && passed=$((passed + 1)) || { fail "the window opens with the book's caption"; cat "$tmp/viewer.log"; finish; exit 1; }
wid=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
sleep 2  # the first page loads
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1088x819" ] && passed=$((passed + 1)) || fail "window is 85 % x 80 % of 1280x1024: $geometry"

focus() { xdotool windowfocus --sync "$wid" 2>/dev/null; sleep 0.2; }

# Ctrl+F: the find dialog carries the window's caption; Esc closes it.
focus
xdotool key ctrl+f
wait_windows "^$title\$" 2 && passed=$((passed + 1)) || fail "Ctrl+F opens the find dialog"
xdotool type --delay 20 "бит"
sleep 0.5
xdotool key Escape
wait_windows "^$title\$" 1 && passed=$((passed + 1)) || fail "Esc closes the find dialog"

# Ctrl+K twice and Ctrl+H: chapter steps from the keyboard keep the window alive.
focus
xdotool key ctrl+k ctrl+k ctrl+h
sleep 1
kill -0 "$viewer" 2>/dev/null && passed=$((passed + 1)) || fail "chapter steps"

# Ctrl+Alt+P: the print preview.
focus
xdotool key ctrl+alt+p
wait_windows "Предварительный просмотр" 1 && passed=$((passed + 1)) || fail "Ctrl+Alt+P opens the print preview"
xdotool key Escape
wait_windows "Предварительный просмотр" 0 && passed=$((passed + 1)) || fail "the print preview closes"

# The About box from the menu "Помощь", with the mouse.
focus
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }
click 80 12
click 100 36
wait_windows "^О программе\$" 1 && passed=$((passed + 1)) || fail "Помощь > О программе opens the About box"
xdotool key Return
wait_windows "^О программе\$" 0 && passed=$((passed + 1)) || fail "Enter closes the About box"

# F3 hides the left pane and F3 shows it again; F2 and F1 switch its tabs.
focus
xdotool key F3 F3 F2 F1
sleep 0.5
kill -0 "$viewer" 2>/dev/null && passed=$((passed + 1)) || fail "pane keys"

# Книга > Закрыть ends the program.
focus
click 25 12
click 40 36
for _ in $(seq 100); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$viewer" 2>/dev/null; then fail "Книга > Закрыть ends the program"; else
    wait "$viewer"; code=$?
    [ "$code" -eq 0 ] && passed=$((passed + 1)) || fail "the program ended with $code"
fi

written=$(find "$home" -type f | wc -l)
[ "$written" -eq 0 ] && passed=$((passed + 1)) || { fail "files written under HOME:"; find "$home" -type f | head; }

finish
