#!/usr/bin/env bash
# Makes the skin's contact sheets from a render of skin/render.sh.
#
#   skin/contact-sheet.sh RENDERED_DIR OUT.png [OUT_2X.png]
#
# OUT.png shows every image at its on-screen size, OUT_2X.png (when given) at its full pixel size.
# The sheets use the fonts set up in RENDERED_DIR by the render.
set -euo pipefail

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
    echo "usage: $0 RENDERED_DIR OUT.png [OUT_2X.png]" >&2
    exit 2
fi

skin_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rendered="$(cd "$1" && pwd)"
if [ ! -f "$rendered/fontconfig/fonts.conf" ]; then
    echo "$0: $rendered is not a folder rendered by skin/render.sh" >&2
    exit 1
fi
export FONTCONFIG_FILE="$rendered/fontconfig/fonts.conf"
unset FONTCONFIG_PATH
export LC_ALL=C
export PYTHONDONTWRITEBYTECODE=1

sheet() {
    local scale="$1" out="$2"
    local svg="$rendered/contact-sheet-${scale}x.svg"
    /usr/bin/python3 "$skin_dir/contact_sheet.py" "$rendered" "$scale" "$svg"
    mkdir -p "$(dirname "$out")"
    rsvg-convert --format=png --output="$out" "$svg"
    echo "Wrote $out"
}

sheet 1 "$2"
if [ "$#" -eq 3 ]; then
    sheet 2 "$3"
fi
