#!/usr/bin/env bash
# check-standalone-jack.sh STANDALONE_BINARY [OUT.png]
#
# The Standalone app on a JACK server of its own (the dummy backend), on the X server at $DISPLAY
# with a window manager (with-xvfb.sh --window-manager): the app chooses JACK, registers its
# outputs there, and after a visit to the preset browser a note played from the computer keyboard
# (the key A, sent to whatever window has the focus) lights the output meter. Exits 77 (skipped)
# where JACK cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-tools.sh"

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
    echo "usage: check-standalone-jack.sh STANDALONE_BINARY [OUT.png]" >&2
    exit 2
fi
binary=$1
out=${2:-}
: "${DISPLAY:?no X server: run this through tests/windows/with-xvfb.sh --window-manager}"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-standalone-jack.XXXXXX")
source "$here/host-tools.sh"
trap stop_hosts EXIT
fail() {
    echo "FAIL: $*" >&2
    show_logs
    exit 1
}

use_own_home
start_jack
# The audio settings as the app keeps them, naming JACK's system outputs.
cat >"$HOME/.config/Orvelund.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioDeviceRate="48000.0"/>
  </VALUE>
</PROPERTIES>
XML

"$binary" >"$work/app.log" 2>&1 &
app=$!
window=$(wait_for_window "$app" '^Orvelund$') || fail "no visible Orvelund window within 30 s"
for ((try = 0; try < 60; try++)); do
    jack_lsp 2>/dev/null | grep -q '^Orvelund:out_1$' && break
    sleep 0.25
done
jack_lsp -c >"$work/ports.log" 2>&1 || true
grep -q '^Orvelund:out_1$' "$work/ports.log" || fail "the app registered no outputs with JACK"
echo "JACK ports: $(grep -c '^Orvelund:' "$work/ports.log") of the app's"
# JUCE makes a window again when it gives it the system's title bar; take the one that stays.
sleep 1
window=$(wait_for_window "$app" '^Orvelund$') || fail "the Orvelund window went away"

# The preset browser opened and closed again, as a user browsing presets would: the computer
# keyboard must play notes afterwards.
read -r left top <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { print x, $4 }')"
xdotool mousemove $((left + 879)) $((top + 30 + 317)) click 1
sleep 0.5
xdotool mousemove $((left + 100)) $((top + 30 + 100)) click 1
sleep 0.5

# The full layout's meters, below the 30-pixel settings bar: a lit LED is green.
meters="13x135+996+168"
lit() {
    capture_window "$window" "$work/capture.png"
    colour_share "$work/capture.png" "$meters" 55dd55 60
}
before=$(lit)
xdotool keydown a
for ((try = 0; try < 20; try++)); do
    sleep 0.1
    during=$(lit)
    at_least "$during" 0.05 && break
done
[ -z "$out" ] || cp "$work/capture.png" "$out"
xdotool keyup a
echo "meters lit: $before before the note, $during while it sounds"
at_least "$during" 0.05 || fail "the note played from the keyboard did not reach the meters"

quit_with_keyboard_break "$app" || fail "the app did not quit cleanly"
app=""
echo "PASS: the Standalone app played a note from the computer keyboard through JACK"
