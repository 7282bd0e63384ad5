#!/usr/bin/env bash
# with-xvfb.sh [--window-manager] COMMAND [ARGUMENT...]
#
# Runs COMMAND with DISPLAY set to an X server of its own: a fresh Xvfb on a free display number,
# killed when COMMAND ends, whose exit code this passes on. Nothing of the caller's display is
# used, so window tests run the same on a desktop, over ssh and in CI. Several may run at once
# (ctest -j): each takes the next number nobody holds, and retries when another one wins it.
# With --window-manager, openbox manages the server's windows, as on a desktop: it frames them,
# gives the focus on a click and lets windows ask to be resized.
set -uo pipefail

window_manager=""
if [ "${1:-}" = "--window-manager" ]; then
    window_manager=openbox
    shift
fi
if [ "$#" -eq 0 ]; then
    echo "usage: with-xvfb.sh [--window-manager] COMMAND [ARGUMENT...]" >&2
    exit 2
fi
if [ -n "$window_manager" ] && ! command -v "$window_manager" >/dev/null 2>&1; then
    echo "with-xvfb.sh: $window_manager is missing (Debian package $window_manager)" >&2
    exit 1
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb.sh: Xvfb is missing (Debian package xvfb)" >&2
    exit 1
fi

xvfb_pid=""
wm_pid=""
stop_xvfb() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
        wm_pid=""
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Polls, at most 10 s, until the server on display $1 (process $xvfb_pid) accepts connections.
# Fails at once when the server has quit, which is how a lost race for the number shows.
wait_for_server() {
    local display=$1 tries
    for ((tries = 0; tries < 200; tries++)); do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        if [ -S "/tmp/.X11-unix/X$display" ] && xdpyinfo -display ":$display" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# Numbers from 90 up, beside the ones desktops use; a random start spreads parallel runs apart.
display=$((90 + RANDOM % 400))
log=$(mktemp "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
for ((attempt = 0; attempt < 20; attempt++, display++)); do
    if [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; then
        continue
    fi
    # -noreset: a server that resets whenever its last client leaves forgets its atoms.
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$log" 2>&1 &
    xvfb_pid=$!
    if wait_for_server "$display"; then
        break
    fi
    stop_xvfb
done
if [ -z "$xvfb_pid" ]; then
    echo "with-xvfb.sh: no X server could be started; the last attempt said:" >&2
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
export DISPLAY=":$display"

# A desktop's server knows the window manager's atoms from the moment its window manager starts.
# A bare server does not, and JUCE looks some of them up only if they exist: its first window
# would then be given the property None (BadAtom), which is fatal in a host that keeps Xlib's
# error handler. Interning them makes this server what programs meet on a desktop.
if ! /usr/bin/python3 - <<'PYTHON'
import ctypes, ctypes.util
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    raise SystemExit("cannot open the display")
for name in ("WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_STATE WM_CHANGE_STATE _NET_WM_PING "
             "_NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN").split():
    x11.XInternAtom(display, name.encode(), 0)
x11.XCloseDisplay(display)
PYTHON
then
    echo "with-xvfb.sh: could not prepare the X server (python3 and libX11 are needed)" >&2
    exit 1
fi

# The window manager is ready once it has named itself on the root window.
if [ -n "$window_manager" ]; then
    "$window_manager" --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for ((tries = 0; tries < 200; tries++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "with-xvfb.sh: $window_manager did not start" >&2
        exit 1
    fi
fi

"$@"
status=$?
stop_xvfb
exit "$status"
