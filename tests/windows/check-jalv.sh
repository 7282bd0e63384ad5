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

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-jalv.XXXXXX")
source "$here/host-tools.sh"
trap stop_hosts EXIT
fail() {
    echo "FAIL: $*" >&2
    show_logs
    exit 1
}

width=1024 height=335
start_jalv "$bundle" "$uri" || fail "jalv showed no Orvelund window within 30 s"
window=$jalv_window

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
jalv_quit
echo "PASS: jalv.gtk3 showed the plug-in's editor and quit cleanly"
