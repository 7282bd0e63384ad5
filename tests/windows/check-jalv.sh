#!/usr/bin/env bash
# check-jalv.sh LV2_BUNDLE URI [OUT.png]
#
# Opens the plug-in's own LV2 UI in jalv.gtk3 on the X server at $DISPLAY (with-xvfb.sh provides
# one), with a JACK server of its own on the dummy backend and only a copy of the bundle on the
# LV2 path. Checks that jalv shows the editor (a window large enough for it, the editor's content
# colour across its size), optionally keeps the capture, then quits jalv as a keyboard break
# would. Fails on a crash, an unclean exit or an error line from jalv; exits 77 (skipped) where
# jalv or JACK is missing or JACK cannot start here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-tools.sh"

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
    echo "usage: check-jalv.sh LV2_BUNDLE URI [OUT.png]" >&2
    exit 2
fi
bundle=$1
uri=$2
out=${3:-}
: "${DISPLAY:?no X server: run this through tests/windows/with-xvfb.sh}"

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v jalv.gtk3 >/dev/null 2>&1 || skip "jalv.gtk3 is missing (Debian package jalv)"
command -v jackd >/dev/null 2>&1 || skip "jackd is missing (Debian package jackd2)"
command -v jack_wait >/dev/null 2>&1 || skip "jack_wait is missing (Debian package jackd2)"

width=1024 height=335

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-jalv.XXXXXX")
jack=""
jalv=""
stop() {
    local pid=$1
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for ((try = 0; try < 50; try++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
}
finish() {
    stop "$jalv"
    stop "$jack"
    rm -rf "$work"
}
trap finish EXIT
show_logs() {
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $(basename "$log"):" >&2
        cat "$log" >&2
    done
}
fail() {
    echo "FAIL: $*" >&2
    show_logs
    exit 1
}

# Only the bundle under test: nothing installed for the user or the machine is seen.
mkdir -p "$work/lv2" "$work/home"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"
export HOME="$work/home"

# A server name of its own, so parallel runs and a developer's JACK stay apart. No real-time
# scheduling: the dummy backend has no deadline worth it, and containers seldom allow it.
export JACK_DEFAULT_SERVER="orvelund-check-$$-$RANDOM"
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack=$!
if ! jack_wait --wait --timeout 15 >/dev/null 2>&1; then
    echo "--- jackd.log:" && cat "$work/jackd.log"
    skip "the JACK server on the dummy backend did not start here"
fi

jalv.gtk3 "$uri" >"$work/jalv.log" 2>&1 &
jalv=$!

window=$(wait_for_window "$jalv" 'Orvelund') || fail "jalv showed no Orvelund window within 30 s"

read -r shown_width shown_height <<<"$(window_size "$window")"
[ "$shown_width" -ge "$width" ] && [ "$shown_height" -ge "$height" ] ||
    fail "jalv's window is ${shown_width}x${shown_height}, smaller than the editor's ${width}x${height}"

# jalv's window holds its menu above the editor: the editor is its lowest 335 rows. The first
# capture may precede the first paint.
picture="$work/capture.png"
editor_area="${width}x${height}+0+$((shown_height - height))"
for ((try = 0; try < 40; try++)); do
    kill -0 "$jalv" 2>/dev/null || fail "jalv quit while its window was shown"
    capture_window "$window" "$picture"
    share=$(content_share "$picture" "$editor_area")
    at_least "$share" "$painted_content_share" && break
    sleep 0.25
done
echo "jalv's window: ${shown_width}x${shown_height}, content colour on $share of the editor's area"
if [ -n "$out" ]; then
    mkdir -p "$(dirname "$out")"
    cp "$picture" "$out"
fi
at_least "$share" "$painted_content_share" || fail "jalv's window does not show the editor (see ${out:-the capture})"

# jalv quits on a keyboard break, closing the UI and the plug-in as a user's quit does.
status=0
quit_with_keyboard_break "$jalv" || status=$?
[ "$status" -ne 124 ] || fail "jalv did not quit within 10 s of a keyboard break"
jalv=""
[ "$status" -eq 0 ] || fail "jalv ended with status $status"
if grep -Ei 'error|critical|assert|segmentation|abort' "$work/jalv.log" >&2; then
    fail "jalv reported the errors above"
fi
echo "PASS: jalv.gtk3 showed the plug-in's editor and quit cleanly"
