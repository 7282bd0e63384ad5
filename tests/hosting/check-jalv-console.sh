#!/usr/bin/env bash
# check-jalv-console.sh LV2_BUNDLE URI
#
# The LV2 in jalv's console host, as a script or a headless rig drives it: a JACK server of its
# own on the dummy backend, JACK's sequencer example playing a note into the plug-in, JACK's
# recorder taking its output. Records a second, sets the volume's control port with jalv's "set"
# command, records again, and checks that the note sounds and sounds quieter after the change.
# Exits 77 (skipped) where jalv or JACK's example clients are missing or JACK cannot start here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "$#" -ne 2 ]; then
    echo "usage: check-jalv-console.sh LV2_BUNDLE URI" >&2
    exit 2
fi
bundle=$1
uri=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-jalv-console.XXXXXX")
source "$here/../windows/host-tools.sh"
sequencer=""
cleanup() {
    exec 3>&- 2>/dev/null || true
    stop_process "$sequencer"
    stop_hosts
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    show_logs
    exit 1
}

for tool in jalv jack_midiseq jack_rec jack_connect jack_lsp; do
    command -v "$tool" >/dev/null 2>&1 || skip_check "$tool is missing (Debian packages jalv, jackd2)"
done
mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2"
use_own_home
start_jack

# jalv reads its commands from standard input: a pipe this script holds open on descriptor 3.
mkfifo "$work/commands"
# Line-buffered, so that its answers reach the log as they come.
stdbuf -oL jalv -n orvelund "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
jalv=$!
exec 3>"$work/commands"

wait_for_port() {
    local try
    for ((try = 0; try < 100; try++)); do
        jack_lsp 2>/dev/null | grep -qxF "$1" && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
wait_for_port orvelund:events "$jalv" || fail "jalv did not show the plug-in's ports within 10 s"

# Middle C, held for 20000 of every 24000 samples, over and over.
jack_midiseq sequencer 24000 0 60 20000 >"$work/sequencer.log" 2>&1 &
sequencer=$!
wait_for_port sequencer:out "$sequencer" || fail "JACK's sequencer did not start"
jack_connect sequencer:out orvelund:events

record() {
    timeout 20 jack_rec -f "$work/$1.wav" -d 1 orvelund:out_left orvelund:out_right >"$work/rec-$1.log" 2>&1 ||
        fail "JACK's recorder could not record the plug-in's output"
}
record before
echo "set Main_20Volume 10" >&3
# jalv answers with the control's new value once it has taken the command.
for ((try = 0; try < 50; try++)); do
    grep -q 'Main_20Volume = 10\.0' "$work/jalv.log" && break
    sleep 0.1
done
grep -q 'Main_20Volume = 10\.0' "$work/jalv.log" || fail "jalv did not take the command \"set Main_20Volume 10\""
sleep 0.2 # past the smoothing of the change
record after

/usr/bin/python3 - "$work/before.wav" "$work/after.wav" <<'PYTHON' || fail "the volume's control port did not change the sound"
import array, math, sys, wave
def rms(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2, f'{path}: not 16-bit'
        samples = array.array('h', w.readframes(w.getnframes()))
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples))) / 32768
before, after = rms(sys.argv[1]), rms(sys.argv[2])
print(f'output level (RMS) at volume 70 %: {before:.4f}, at 10 %: {after:.4f}')
sys.exit(0 if before > 0.01 and after < 0.5 * before else 1)
PYTHON
echo "jalv (console): the note sounds and \"set Main_20Volume 10\" turns it down"
