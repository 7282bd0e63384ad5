# Shared by the window checks (sourced): capturing a window of the X server at $DISPLAY and
# measuring colours in the picture. Needs xwd (x11-apps), xdotool, ImageMagick and python3.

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
