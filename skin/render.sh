#!/usr/bin/env bash
# Renders the skin's SVG sources to PNG.
#
#   skin/render.sh OUT_DIR FONTS_DIR
#
# OUT_DIR/archive/<entry>.png   the asset-archive images (skin/svg/archive/<entry>.svg)
# OUT_DIR/browser/<name>.png    the preset browser's embedded images (skin/svg/browser/<name>.svg)
# OUT_DIR/fontconfig/           the font set-up the renderer was given
#
# FONTS_DIR holds the Overpass TTFs the build fetches. Fontconfig is pointed at that folder and
# nothing else, with hinting off, so text comes out the same on every machine whatever fonts it
# has installed. Each SVG declares its own pixel size; the PNGs carry no time stamps, so the same
# sources give the same bytes.
set -euo pipefail

if [ "$#" -ne 2 ]; then
    echo "usage: $0 OUT_DIR FONTS_DIR" >&2
    exit 2
fi

skin_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg_dir="$skin_dir/svg"
out_dir="$1"
fonts_dir="$(cd "$2" && pwd)"

rsvg="${RSVG_CONVERT:-$(command -v rsvg-convert || true)}"
if [ -z "$rsvg" ]; then
    echo "$0: rsvg-convert not found (Debian package librsvg2-bin)" >&2
    exit 1
fi
for font in overpass-regular.ttf overpass-semibold.ttf; do
    if [ ! -f "$fonts_dir/$font" ]; then
        echo "$0: $fonts_dir/$font is missing" >&2
        exit 1
    fi
done

mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"

# Start from empty trees so an image whose source was removed does not linger in the archive.
rm -rf "$out_dir/archive" "$out_dir/browser"
mkdir -p "$out_dir/fontconfig/cache"
cat >"$out_dir/fontconfig/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
    <dir>$fonts_dir</dir>
    <cachedir>$out_dir/fontconfig/cache</cachedir>
    <match target="font">
        <edit name="antialias" mode="assign"><bool>true</bool></edit>
        <edit name="hinting" mode="assign"><bool>false</bool></edit>
        <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
        <edit name="rgba" mode="assign"><const>none</const></edit>
        <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    </match>
</fontconfig>
EOF
export FONTCONFIG_FILE="$out_dir/fontconfig/fonts.conf"
unset FONTCONFIG_PATH
export LC_ALL=C

count=0
while IFS= read -r -d '' svg; do
    relative="${svg#"$svg_dir"/}"
    png="$out_dir/${relative%.svg}.png"
    mkdir -p "$(dirname "$png")"
    "$rsvg" --format=png --output="$png" "$svg"
    count=$((count + 1))
done < <(find "$svg_dir/archive" "$svg_dir/browser" -name '*.svg' -print0 | LC_ALL=C sort -z)

echo "Rendered $count skin images into $out_dir"
