#!/usr/bin/env bash
# Loads the LV2 bundle in Ardour, headless (ardour7-lua, "None (Dummy)" audio backend), and checks
# that Ardour's own controls for Orvelund's parameters show the plug-in's values: the Turtle
# defaults once the new instance has processed a few cycles, and the values set through Ardour
# after the session is saved, closed and opened again. JUCE publishes the parameters as LV2 patch
# properties, not control ports, so the host learns their values only from the patch:Set messages
# the plug-in sends; Ardour's controls for them are its "property controls".
#
# usage: check-ardour-lv2.sh [LV2_BUNDLE]     (default: the Release build's bundle)
# Prints one PASS or FAIL line with the values read; exits 0 on pass, 1 on fail, 77 when Ardour's
# Lua session tool is not installed. Ardour's headless tool now and then crashes or hangs on its
# own, so a run that dies or outlives its time limit is retried; a run that reads wrong values
# is not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bundle=${1:-$root/build/plugin/Orvelund_artefacts/Release/LV2/Orvelund.lv2}
uri=https://mossbrink.example/plugins/orvelund
# What Ardour sets before saving the session; each differs from its parameter's default.
new_values="Main_20Volume=0.25 Chorus=0.6 ADSR_20Release=0.45 Delay_20Mix=0.15"
run_seconds=120
retries=3

if ! command -v ardour7-lua >/dev/null; then
    echo "SKIP: ardour7-lua is not installed (Debian package ardour)"
    exit 77
fi
if [ ! -f "$bundle/dsp.ttl" ] || [ ! -f "$bundle/manifest.ttl" ]; then
    echo "FAIL: no LV2 bundle at $bundle"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so that a rebuild of the bundle under way cannot change it between the two sessions, and
# LV2_PATH shows Ardour only this plug-in.
mkdir "$work/lv2"
cp -R "$bundle" "$work/lv2/Orvelund.lv2"
export LV2_PATH=$work/lv2
# Ardour keeps recent sessions and plug-in metadata in the user's folders: give it throw-away ones.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data

# Each parameter's default and label, as published: "Main_20Volume 0.7 Volume".
awk '/^plug:/ { name = substr($1, 6); parameter = 0; label = "" }
     name != "" && /a lv2:Parameter/ { parameter = 1 }
     parameter && $1 == "rdfs:label" { label = $0; sub(/^[^"]*"/, "", label); sub(/".*$/, "", label) }
     parameter && $1 == "lv2:default" { print name, $2, label; name = ""; parameter = 0 }' \
    "$work/lv2/Orvelund.lv2/dsp.ttl" >"$work/defaults"
if [ "$(wc -l <"$work/defaults")" -eq 0 ]; then
    echo "FAIL: no parameter defaults in $bundle/dsp.ttl"
    exit 1
fi

cat >"$work/check.lua" <<'LUA'
-- arg: phase ("create" or "reopen"), session folder, plug-in URI, values to set ("name=value ...").
local phase, folder, uri = arg[1], arg[2], arg[3]
local newValues = {}
for name, value in (arg[4] or ""):gmatch("([%w_]+)=([-%d.]+)") do newValues[name] = tonumber(value) end
local prefix = "property-" .. uri .. ":"

local function propertyControls(insert)
    local automatable = insert:to_automatable()
    local controls = {}
    for parameter in automatable:all_automatable_params():iter() do
        local control = automatable:automation_control(parameter, false)
        if control and not control:isnil() and control:name():sub(1, #prefix) == prefix then
            controls[control:name():sub(#prefix + 1)] = control
        end
    end
    return controls
end

local function report(stage, controls)
    local names = {}
    for name in pairs(controls) do names[#names + 1] = name end
    table.sort(names)
    for _, name in ipairs(names) do
        print(string.format("VALUE %s %s %.6g", stage, name, controls[name]:get_value()))
    end
end

-- A few real process cycles; an engine that stops calling back is a hung run.
local function runCycles()
    for _ = 1, 8 do
        if not ARDOUR.LuaAPI.wait_for_process_callback(1, 5000) then
            print("RETRY the engine stopped processing")
            return false
        end
    end
    return true
end

local function instrument()
    local route = Session:route_by_name("Orvelund")
    assert(route and not route:isnil(), "no track named Orvelund")
    local insert = route:the_instrument():to_plugininsert()
    assert(not insert:isnil(), "the track has no plug-in instrument")
    return insert
end

local function create()
    assert(create_session(folder, "check", 48000), "could not create a session")
    local info = ARDOUR.LuaAPI.new_plugin_info(uri, ARDOUR.PluginType.LV2)
    assert(info and not info:isnil(), "Ardour does not find the LV2 plug-in " .. uri)
    Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                           ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2),
                           false, info, nil, nil, 1, "Orvelund",
                           ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
    local controls = propertyControls(instrument())
    if not runCycles() then return end
    report("loaded", controls)
    for name, value in pairs(newValues) do
        assert(controls[name], "no property control for " .. name)
        controls[name]:set_value(value, PBD.GroupControlDisposition.NoGroup)
    end
    if not runCycles() then return end
    -- What Ardour itself set reads back, or the reading above proves nothing.
    local set = {}
    for name in pairs(newValues) do set[name] = controls[name] end
    report("set", set)
    Session:save_state("", false, false, false, false, false)
end

local function reopen()
    assert(load_session(folder, "check"), "could not open the saved session")
    local controls = propertyControls(instrument())
    if not runCycles() then return end
    report("reopened", controls)
end

local ok, failure = pcall(phase == "create" and create or reopen)
if not ok then print("ERROR " .. tostring(failure)) end
if Session then close_session() end
print("END")
LUA

# Runs one phase, again while Ardour crashes or hangs; its VALUE lines go to $work/values, and
# why it could not finish to $failure.
run_phase() {
    local phase=$1 attempt output status
    for ((attempt = 1; attempt <= retries + 1; attempt++)); do
        [ "$phase" = create ] && rm -rf "$work/session"
        output=$work/$phase.$attempt.log
        status=0
        (cd "$work" && timeout -k 10 "$run_seconds" \
            ardour7-lua check.lua "$phase" "$work/session" "$uri" "$new_values") >"$output" 2>&1 ||
            status=$?
        if grep -q '^ERROR ' "$output"; then
            failure="Ardour ($phase): $(grep '^ERROR ' "$output" | head -1 | cut -c7-)"
            return 1
        fi
        if [ "$status" -eq 0 ] && grep -qx END "$output" && ! grep -q '^RETRY ' "$output"; then
            grep '^VALUE ' "$output" >>"$work/values" || true
            return 0
        fi
        case $status in
            124 | 137) echo "Ardour ($phase) hung past ${run_seconds} s, attempt $attempt" >&2 ;;
            *) echo "Ardour ($phase) died, exit status $status, attempt $attempt:" \
                    "$(grep -v '^VALUE ' "$output" | tail -3 | tr '\n' ' ')" >&2 ;;
        esac
    done
    failure="Ardour's headless session tool ($phase) crashed or hung $((retries + 1)) times"
    return 1
}

: >"$work/values"
failure=
if ! run_phase create || ! run_phase reopen; then
    echo "FAIL: $failure"
    exit 1
fi

# Compares what Ardour showed with the published defaults and the values Ardour set, and prints the
# verdict with the values read for those parameters and two others.
version=$(ardour7-lua -V 2>/dev/null | head -1 | awk '{ print $NF }')
awk -v version="Ardour ${version:-7}" -v newValues="$new_values" '
    BEGIN {
        n = split(newValues, pairs, " ")
        for (i = 1; i <= n; i++) { split(pairs[i], pair, "="); newValue[pair[1]] = pair[2] }
        shownNames = "Main_20Volume Chorus ADSR_20Release Delay_20Mix Highcut_20Freq Mod_20Freq_20Mult"
    }
    function near(a, b) { return a - b < 1e-4 && b - a < 1e-4 }
    function label(name) { return name in title ? title[name] : name }
    function stageSummary(stage,    i, names, text) {
        split(shownNames, names, " ")
        for (i = 1; i <= 6; i++)
            text = text sprintf(" %s=%s", label(names[i]), (stage SUBSEP names[i]) in got ? got[stage, names[i]] : "none")
        return sprintf("%d of %d right,%s", count - wrong[stage], count, text)
    }
    FILENAME == ARGV[1] { want[$1] = $2; title[$1] = $3; for (i = 4; i <= NF; i++) title[$1] = title[$1] " " $i; count++; next }
    $1 == "VALUE" { got[$2, $3] = $4 }
    END {
        for (name in newValue)
            if (!(("set" SUBSEP name) in got) || !near(got["set", name], newValue[name])) {
                printf "FAIL: %s does not read back the value it set itself for %s\n", version, label(name)
                exit 1
            }
        for (name in want) {
            if (!(("loaded" SUBSEP name) in got) || !near(got["loaded", name], want[name]))
                wrong["loaded"]++
            expect = name in newValue ? newValue[name] : want[name]
            if (!(("reopened" SUBSEP name) in got) || !near(got["reopened", name], expect))
                wrong["reopened"]++
        }
        verdict = wrong["loaded"] + wrong["reopened"] == 0 ? "PASS" : "FAIL"
        for (i = 1; i <= n; i++) { split(pairs[i], pair, "="); set = set sprintf(" %s=%s", label(pair[1]), pair[2]) }
        printf "%s: %s, Orvelund parameters after loading: %s; after reopening: %s (Ardour set%s before saving)\n",
               verdict, version, stageSummary("loaded"), stageSummary("reopened"), set
        exit verdict == "PASS" ? 0 : 1
    }' "$work/defaults" "$work/values"
