# Shared by the window checks (sourced): finding a program's window on the X server at $DISPLAY,
# capturing it, measuring colours in the picture and quitting the program. Needs xwd (x11-apps),
# xdotool, ImageMagick and python3.

# Debian's ImageMagick, by its path: another convert earlier on the PATH may not be ImageMagick.
picture_convert=/usr/bin/convert

# The editor's content colour. Without the skin's archive it fills the editor; the skin paints a
# gradient around it under the controls. Either way a fifth of the editor is within this much of
# it in every channel, and nothing else these checks meet (the root window, an unpainted window,
# jalv's own) is.
content_colour=d3e6f2
content_tolerance=12
painted_content_share=0.2

# capture_window WINDOW OUT.png: the window's contents as the server shows them.
capture_window() {
    xwd -silent -id "$1" | "$picture_convert" xwd:- png:"$2"
}

# colour_share IMAGE GEOMETRY RRGGBB TOLERANCE: the share (0 to 1) of the pixels inside GEOMETRY
# (WIDTHxHEIGHT+X+Y) within TOLERANCE of the colour in each channel.
colour_share() {
    "$picture_convert" "$1" -crop "$2" +repage -alpha off -depth 8 rgb:- | /usr/bin/python3 -c '
import sys
wanted = bytes.fromhex(sys.argv[1])
tolerance = int(sys.argv[2])
data = sys.stdin.buffer.read()
near = sum(1 for pixel in zip(data[0::3], data[1::3], data[2::3])
           if all(abs(a - b) <= tolerance for a, b in zip(pixel, wanted)))
print(near / max(1, len(data) // 3))
' "$3" "$4"
}

# content_share IMAGE GEOMETRY: the share of the editor's content colour inside GEOMETRY.
content_share() {
    colour_share "$1" "$2" "$content_colour" "$content_tolerance"
}

# at_least SHARE MINIMUM: whether SHARE >= MINIMUM (both decimals).
at_least() {
    awk -v share="$1" -v minimum="$2" 'BEGIN { exit !(share >= minimum) }'
}

# window_size WINDOW: "WIDTH HEIGHT" of the window.
window_size() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w, h }'
}

# wait_for_window PID NAME_PATTERN: prints the first visible window of the process whose name
# matches; fails when none shows within 30 s.
wait_for_window() {
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1) ||
        return 1
    [ -n "$window" ] && echo "$window"
}

# quit_with_keyboard_break PID: asks the process to quit as a keyboard break would, as a user's
# quit does, and waits up to 10 s for it. Returns its exit status, or 124 while it still runs.
quit_with_keyboard_break() {
    local try status=0
    kill -INT "$1"
    for ((try = 0; try < 100; try++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && return 124
    wait "$1" || status=$?
    return "$status"
}
