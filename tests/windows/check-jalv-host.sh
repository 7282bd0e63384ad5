#!/usr/bin/env bash
# check-jalv-host.sh LV2_BUNDLE URI [OUT_DIR]
#
# Uses the plug-in's LV2 UI in jalv.gtk3 as a person would, on the X server at $DISPLAY with a
# window manager (with-xvfb.sh --window-manager): clicks with the mouse and types with the
# keyboard, the keys going wherever the input focus is. It saves a preset under a typed name
# (preset bar, Save as..., a click into the name field, the name, Return) and expects the file,
# and the keys back with jalv afterwards; then it chooses "Compact layout" and "200 %" from the
# window menu (a right-click on the background) and reads the sizes jalv gives the window.
# OUT_DIR keeps a capture of each step. Exits 77 (skipped) where jalv or JACK cannot run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window-tools.sh"

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
    echo "usage: check-jalv-host.sh LV2_BUNDLE URI [OUT_DIR]" >&2
    exit 2
fi
bundle=$1
uri=$2
out=${3:-}
: "${DISPLAY:?no X server: run this through tests/windows/with-xvfb.sh --window-manager}"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvelund-jalv-host.XXXXXX")
source "$here/host-tools.sh"
trap stop_hosts EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -z "$out" ] || keep "failure"
    show_logs
    exit 1
}
keep() {
    [ -n "$out" ] || return 0
    mkdir -p "$out"
    import -window root "$out/jalv-$1.png"
}
# keep_window NAME: a capture of jalv's window alone, once the plug-in has painted its new size.
keep_window() {
    [ -n "$out" ] || return 0
    mkdir -p "$out"
    sleep 0.5
    capture_window "$jalv_window" "$out/jalv-$1.png"
}

start_jalv "$bundle" "$uri" || fail "jalv showed no Orvelund window within 30 s"
user_presets="$HOME/.config/Application Support/Mossbrink/Orvelund/User Presets"

# The plug-in's window inside jalv's: "SIZE X Y" (its size and where it is on the screen).
editor_geometry() {
    xwininfo -id "$jalv_window" -tree |
        awk '$2 == "\"jalv.gtk3\":" { print $(NF - 1), $NF; exit }' |
        sed -E 's/^([0-9]+x[0-9]+)\+[-0-9]+\+[-0-9]+ \+([-0-9]+)\+([-0-9]+)$/\1 \2 \3/'
}
# click BUTTON X Y: a click at a point of the editor, given in design units at the zoom $zoom.
zoom=1
click() {
    local size x y
    read -r size x y <<<"$(editor_geometry)"
    xdotool mousemove "$((x + $2 * zoom))" "$((y + $3 * zoom))" click "$1"
    sleep 0.5
}
# Whether the window with the input focus is the plug-in's own or one inside it (jalv's plug,
# which holds the plug-in's window, and what lies below it).
focus_in_editor() {
    local focus plug
    focus=$(printf '0x%x' "$(xdotool getwindowfocus -f)")
    plug=$(xwininfo -id "$jalv_window" -tree | awk '$2 == "\"jalv.gtk3\":" { print $1; exit }')
    [ "$focus" = "$plug" ] || xwininfo -id "$plug" -tree | grep -q "^ *$focus "
}
# choose ROW: picks a row of the window menu, which the last right-click opened. The menu is
# the one unframed window on the screen of its size; its rows (in units at the zoom): "Undo",
# "Redo", the "Layout" header, "Compact layout", "Full layout", the "Zoom" header, 100, 125, 150,
# 200 % (the tuning and MIDI sections follow).
choose() {
    local row=$1 menu="" w info width height mx my
    for w in $(xwininfo -root -children | grep -o '0x[0-9a-f]*' | grep -v '^0x0$'); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        width=$(awk '/Width:/ { print $2 }' <<<"$info")
        height=$(awk '/Height:/ { print $2 }' <<<"$info")
        [ "$width" -gt 100 ] && [ "$height" -gt 150 ] || continue
        mx=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
        my=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
        menu=$w
    done
    [ -n "$menu" ] || fail "the right-click opened no menu"
    local -A rows=([compact]=92 [full]=114 [100]=169 [125]=191 [150]=213 [200]=235)
    xdotool mousemove "$((mx + 40 * zoom))" "$((my + ${rows[$row]} * zoom))" click 1
    sleep 1.5
}
expect_size() {
    local size x y
    read -r size x y <<<"$(editor_geometry)"
    [ "$size" = "$1" ] || fail "after $2 jalv shows the plug-in's window at $size, not $1"
    echo "after $2: the plug-in's window is $size, jalv's $(window_size "$jalv_window" | tr ' ' x)"
}

# The first click may precede the first paint.
for ((try = 0; try < 40; try++)); do
    capture_window "$jalv_window" "$work/capture.png"
    read -r shown_width shown_height <<<"$(window_size "$jalv_window")"
    at_least "$(content_share "$work/capture.png" "1024x335+0+$((shown_height - 335))")" \
        "$painted_content_share" && break
    sleep 0.25
done

# Typing: the preset bar opens the browser, Save as... the name box; a click into the field
# puts the caret there, Ctrl+A selects what it holds, and the keys replace it.
click 1 879 317
focus_in_editor && fail "a click on the preset bar took the keys from jalv"
click 1 820 36
click 1 860 170
keep typing
xdotool key ctrl+a
xdotool type --delay 40 "Typed In Jalv"
xdotool key Return
for ((try = 0; try < 20; try++)); do
    [ -f "$user_presets/Typed In Jalv.orvelundpreset" ] && break
    sleep 0.25
done
[ -f "$user_presets/Typed In Jalv.orvelundpreset" ] ||
    fail "no preset \"Typed In Jalv\" was saved; the user presets: $(ls "$user_presets" 2>&1 | tr '\n' ' ')"
echo "typed into the name field: saved $(ls "$user_presets")"
focus_in_editor && fail "the keys stayed with the plug-in after its name box closed"

# Sizes: the browser's backdrop closes the browser; then the window menu.
click 1 100 100
click 3 740 250
keep menu
choose compact
expect_size 570x177 "Compact layout"
keep_window compact
click 3 274 12
choose 200
zoom=2
expect_size 1140x354 "200 %"
keep_window compact-200
grep -q 'val="compact"' "$HOME/.config/Application Support/Mossbrink/Orvelund/Preferences.settings" ||
    fail "the choice was not kept for new windows"

jalv_quit
echo "PASS: jalv.gtk3 gave the typed keys to the name field and back, and took the window's sizes"
