#!/usr/bin/env bash
# Checks the built LV2 bundle with the Debian LV2 tools: lilv finds the plug-in, an instrument
# with one control input per parameter (each with its range and default), one event input that
# takes MIDI and the host's time position, two audio outputs, its X11 window, each unit's printed
# form and the factory library as presets, in a bank for each category; and sord_validate and lv2_validate find no error at all in its Turtle.
# usage: check-lv2-metadata.sh BUNDLE URI
set -euo pipefail
bundle=$(cd "$1" && pwd)
uri=$2
schemas=/usr/lib/lv2
export LV2_PATH="$(dirname "$bundle"):$schemas"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"
info=$(lv2info "$uri")
grep -q 'Class: *Instrument Plugin' <<<"$info" || fail "not an instrument"
grep -qE 'Author Email: *mailto:support@' <<<"$info" || fail "the author's address is not a mailto: URI"
grep -qF 'http://lv2plug.in/ns/extensions/ui#X11UI' <<<"$info" || fail "no X11 window"

# lv2info's port blocks, one line each: "index|types|minimum|maximum|default".
ports=$(awk '/^\tPort [0-9]+:/ { if (line) print line; sub(/:$/, "", $2); line = $2 "|"; next }
             line && /Type:|http:\/\/lv2plug.in\/ns\/(lv2core|ext\/atom)#[A-Za-z]+Port$/ { line = line $NF " " }
             line && /Minimum:/ { line = line "|" $2 } line && /Maximum:/ { line = line "|" $2 }
             line && /Default:/ { line = line "|" $2 }
             END { if (line) print line }' <<<"$info")
controls=$(grep -c 'ControlPort.*InputPort\|InputPort.*ControlPort' <<<"$ports" || true)
[ "$controls" -eq 31 ] || fail "$controls control inputs instead of 31"
while IFS='|' read -r index types minimum maximum default; do
    [[ "$types" == *ControlPort* ]] || continue
    awk -v lo="$minimum" -v hi="$maximum" -v d="$default" 'BEGIN { exit !(lo < hi && d >= lo && d <= hi) }' ||
        fail "port $index: the range $minimum..$maximum does not hold the default $default"
done <<<"$ports"
[ "$(grep -c 'AtomPort.*InputPort\|InputPort.*AtomPort' <<<"$ports" || true)" -eq 1 ] || fail "not one event input"
[ "$(grep -c 'AudioPort.*OutputPort\|OutputPort.*AudioPort' <<<"$ports" || true)" -eq 2 ] || fail "not two audio outputs"
supported=$(sordi "$bundle/dsp.ttl" | grep -F '<http://lv2plug.in/ns/ext/atom#supports>' | cut -d' ' -f3)
grep -qF '<http://lv2plug.in/ns/ext/midi#MidiEvent>' <<<"$supported" || fail "the event input takes no MIDI"
grep -qF '<http://lv2plug.in/ns/ext/time#Position>' <<<"$supported" || fail "the event input takes no time position"
# Every unit a port uses says how a value is printed in it, in the bundle itself: hosts without
# LV2's unit vocabulary installed would print bare numbers.
triples=$(sordi "$bundle/dsp.ttl")
units=$(grep -F '<http://lv2plug.in/ns/extensions/units#unit>' <<<"$triples" | cut -d' ' -f3 | sort -u)
for unit in $units; do
    grep -qF "$unit <http://lv2plug.in/ns/extensions/units#render>" <<<"$triples" ||
        fail "the bundle does not say how $unit is printed"
done

presets=$(awk '/^\tPresets:/ { listing = 1; sub(/^\tPresets: */, ""); if ($0 != "") print; next }
               listing && /^\t +[^ ]/ { sub(/^\t +/, ""); print; next } listing { exit }' <<<"$info")
[ "$(wc -l <<<"$presets")" -eq 48 ] || fail "$(wc -l <<<"$presets") presets instead of 48"
grep -qxF 'LEADS: INIT' <<<"$presets" || fail "no preset LEADS: INIT"
# Each preset in the bank of its category, the bank named as the category ("LEADS: INIT" in "LEADS").
banked=$(sordi "$bundle/presets.ttl" | awk '
    $2 == "<http://www.w3.org/2000/01/rdf-schema#label>" { key = $1; sub(/^[^"]*"/, ""); sub(/"[^"]*$/, ""); label[key] = $0 }
    $2 == "<http://lv2plug.in/ns/ext/presets#bank>" { bank[$1] = $3 }
    END { for (p in bank) if (index(label[p], label[bank[p]] ": ") == 1) n++; print n + 0 }')
[ "$banked" -eq 48 ] || fail "$banked presets instead of 48 in the bank of their category"
# Each preset's state is the host state of its values and its name: 124 + 8 bytes, nothing more.
sizes=$(grep -o '"[A-Za-z0-9+/=]*"^^xsd:base64Binary' "$bundle/presets.ttl" | sed 's/^"//; s/".*//' |
    while read -r blob; do base64 -d <<<"$blob" | wc -c; done | sort -u | tr '\n' ' ')
[ "$sizes" = "132 " ] || fail "preset states of $sizes bytes instead of 132"

# Both validators, over the LV2 specifications' own schemas; any error fails.
if ! report=$(sord_validate "$schemas"/*/*.ttl "$bundle"/*.ttl 2>&1) || grep -q '^error' <<<"$report"; then
    fail "sord_validate reports errors:"
    grep -A3 '^error' <<<"$report" | head -n 40
fi
if command -v lv2_validate >/dev/null 2>&1; then
    if ! report=$(lv2_validate "$bundle"/*.ttl 2>&1) || grep -q '^error' <<<"$report"; then
        fail "lv2_validate reports errors:"
        grep -A3 '^error' <<<"$report" | head -n 40
    fi
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "LV2 metadata: $uri found, instrument, 31 control inputs with their ranges, MIDI and time in," \
    "2 audio out, an X11 window, units printed, 48 presets; no schema errors"
