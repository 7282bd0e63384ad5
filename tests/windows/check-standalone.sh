#!/usr/bin/env bash
# check-standalone.sh STANDALONE_BINARY OUT.png
#
# Starts the Standalone app with a home of its own on the X server at $DISPLAY (with-xvfb.sh
# provides one), waits for its window, captures it to OUT.png and checks that the picture is the
# app: the settings bar on the window colour, the editor on its content colour, the keyboard's
# white keys at the bottom. Then asks the app to quit as a keyboard break would and expects it to
# end cleanly.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-tools.sh"

if [ "$#" -ne 2 ]; then
    echo "usage: check-standalone.sh STANDALONE_BINARY OUT.png" >&2
    exit 2
fi
binary=$1
out=$2
: "${DISPLAY:?no X server: run this through tests/windows/with-xvfb.sh}"

# The app's layout: a 30-pixel settings bar, the 1024 x 335 editor, a 64-pixel keyboard.
width=1024 bar=30 editor=335 keyboard=64
height=$((bar + editor + keyboard))

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-standalone.XXXXXX")
app=""
finish() {
    if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
        kill -KILL "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/app.log" ]; then
        echo "--- the app's output:" >&2
        cat "$work/app.log" >&2
    fi
    exit 1
}

mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$binary" >"$work/app.log" 2>&1 &
app=$!

window=$(wait_for_window "$app" '^Orvelund$') || fail "no visible Orvelund window within 30 s"

read -r shown_width shown_height <<<"$(window_size "$window")"
[ "$shown_width" -eq "$width" ] && [ "$shown_height" -eq "$height" ] ||
    fail "the window is ${shown_width}x${shown_height}, not ${width}x${height}"

# The first capture may come before the first paint: try again, a bounded number of times.
mkdir -p "$(dirname "$out")"
for ((try = 0; try < 40; try++)); do
    kill -0 "$app" 2>/dev/null || fail "the app quit while its window was shown"
    capture_window "$window" "$out"
    bar_share=$(colour_share "$out" "${width}x${bar}+0+0" 202020 8)
    editor_share=$(content_share "$out" "${width}x${editor}+0+${bar}")
    keys_share=$(colour_share "$out" "${width}x${keyboard}+0+$((bar + editor))" ffffff 8)
    if at_least "$bar_share" 0.5 && at_least "$editor_share" "$painted_content_share" &&
        at_least "$keys_share" 0.35; then
        break
    fi
    sleep 0.25
done
echo "settings bar: $bar_share window colour; editor: $editor_share content colour;" \
    "keyboard: $keys_share white"
at_least "$bar_share" 0.5 || fail "the settings bar is not on the window colour (see $out)"
at_least "$editor_share" "$painted_content_share" || fail "the editor's content colour is missing (see $out)"
at_least "$keys_share" 0.35 || fail "the keyboard's white keys are missing (see $out)"

# A keyboard break asks a JUCE app to quit; it must save its state and end on its own.
status=0
quit_with_keyboard_break "$app" || status=$?
[ "$status" -ne 124 ] || fail "the app did not quit within 10 s of a keyboard break"
app=""
[ "$status" -eq 0 ] || fail "the app ended with status $status"
[ -s "$work/home/.config/Orvelund.settings" ] || fail "the app saved no settings when it quit"
echo "PASS: the Standalone window shows the settings bar, the editor and the keyboard ($out)"
