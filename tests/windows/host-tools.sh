# Shared by the checks in real hosts (sourced after window-tools.sh): a JACK server of their own
# on the dummy backend, jalv.gtk3 showing the plug-in's UI with only a copy of the bundle on the
# LV2 path, a home of their own, and clean-up. Callers set $work (a scratch folder) first and
# call stop_hosts on exit (it also stops $app, a program the check started itself).

jack=""
jalv=""
app=""

skip_check() {
    echo "SKIP: $*"
    exit 77
}

stop_process() {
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

stop_hosts() {
    stop_process "$app"
    stop_process "$jalv"
    stop_process "$jack"
    rm -rf "$work"
}

show_logs() {
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $(basename "$log"):" >&2
        cat "$log" >&2
    done
}

# use_own_home: a home of the check's own, so that nothing of the user's is read or written.
use_own_home() {
    mkdir -p "$work/home/.config"
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$work/home/.config"
}

# start_jack: a JACK server on the dummy backend (in this shell: it sets $jack and the server's
# name in the environment); skips the check where JACK cannot run.
start_jack() {
    command -v jackd >/dev/null 2>&1 || skip_check "jackd is missing (Debian package jackd2)"
    command -v jack_wait >/dev/null 2>&1 || skip_check "jack_wait is missing (Debian package jackd2)"
    # A server name of its own, so parallel runs and a developer's JACK stay apart. No real-time
    # scheduling: the dummy backend has no deadline worth it, and containers seldom allow it.
    export JACK_DEFAULT_SERVER="orvelund-check-$$-$RANDOM"
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
    jack=$!
    if ! jack_wait --wait --timeout 15 >/dev/null 2>&1; then
        echo "--- jackd.log:" && cat "$work/jackd.log"
        skip_check "the JACK server on the dummy backend did not start here"
    fi
}

# start_jalv BUNDLE URI: starts JACK and jalv (in this shell, not a subshell: it sets $jack,
# $jalv and the environment); sets $jalv_window once jalv's window shows, fails when none does.
jalv_window=""
start_jalv() {
    local bundle=$1 uri=$2
    command -v jalv.gtk3 >/dev/null 2>&1 || skip_check "jalv.gtk3 is missing (Debian package jalv)"
    # Only the bundle under test: nothing installed for the user or the machine is seen.
    mkdir -p "$work/lv2"
    cp -r "$bundle" "$work/lv2/"
    export LV2_PATH="$work/lv2"
    use_own_home
    start_jack

    jalv.gtk3 "$uri" >"$work/jalv.log" 2>&1 &
    jalv=$!
    jalv_window=$(wait_for_window "$jalv" 'Orvelund')
}

# jalv_quit: quits jalv as a keyboard break would; fails on a hang, a bad status or an error line.
jalv_quit() {
    local status=0
    quit_with_keyboard_break "$jalv" || status=$?
    [ "$status" -ne 124 ] || fail "jalv did not quit within 10 s of a keyboard break"
    jalv=""
    [ "$status" -eq 0 ] || fail "jalv ended with status $status"
    if grep -Ei 'error|critical|assert|segmentation|abort' "$work/jalv.log" >&2; then
        fail "jalv reported the errors above"
    fi
}
