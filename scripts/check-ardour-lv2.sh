#!/usr/bin/env bash
# Loads the LV2 bundle in Ardour, headless (ardour7-lua, "None (Dummy)" audio backend), and checks
# that Ardour's own controls for Orvelund's control ports show the plug-in's values: the published
# defaults once the new instance has run; every named choice of the stepped ones; the values Ardour
# itself sets; a factory preset loaded through Ardour's preset menu (its values reach Ardour's
# controls and the plug-in's state); and all of it again after the session is saved, closed and
# opened again.
#
# usage: check-ardour-lv2.sh [LV2_BUNDLE]     (default: the Release build's bundle)
# Prints one PASS or FAIL line with the values read; exits 0 on pass, 1 on fail, 77 when Ardour's
# Lua session tool is not installed. Ardour's headless tool now and then crashes or hangs on its
# own, so a run that dies or outlives its time limit is retried; a run that reads wrong values
# is not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bundle=${1:-$root/build/app/Orvelund_artefacts/Release/LV2/Orvelund.lv2}
uri=https://mossbrink.example/plugins/orvelund
# What Ardour sets before loading the preset (port index=value, in the ports' units), and the
# preset it loads then.
new_values="0=25 23=60 8=1.5 28=15"
preset="LEADS: Glass Lead"
run_seconds=120
retries=3

if ! command -v ardour7-lua >/dev/null; then
    echo "SKIP: ardour7-lua is not installed (Debian package ardour)"
    exit 77
fi
if [ ! -f "$bundle/dsp.ttl" ] || [ ! -f "$bundle/presets.ttl" ]; then
    echo "FAIL: no LV2 bundle at $bundle"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so that a rebuild of the bundle under way cannot change it between the two sessions, and
# LV2_PATH shows Ardour only this plug-in.
mkdir "$work/lv2"
cp -R "$bundle" "$work/lv2/Orvelund.lv2"
export LV2_PATH=$work/lv2:/usr/lib/lv2
# Ardour keeps recent sessions and plug-in metadata in the user's folders: give it throw-away ones.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$HOME"

cat >"$work/check.lua" <<'LUA'
-- arg: phase ("create" or "reopen"), session folder, plug-in URI, values to set ("index=value ..."),
-- the preset's label.
local phase, folder, uri, preset = arg[1], arg[2], arg[3], arg[5]
local newValues = {}
for index, value in (arg[4] or ""):gmatch("(%d+)=([-%d.]+)") do newValues[tonumber(index)] = tonumber(value) end

-- Ardour's controls for the plug-in's control ports, by port index.
local function portControls(insert)
    local automatable = insert:to_automatable()
    local controls = {}
    for parameter in automatable:all_automatable_params():iter() do
        if parameter:type() == ARDOUR.AutomationType.PluginAutomation then
            local control = automatable:automation_control(parameter, false)
            if control and not control:isnil() then controls[parameter:id()] = control end
        end
    end
    return controls
end

local function report(stage, controls)
    for index, control in pairs(controls) do
        print(string.format("VALUE %s %d %.7g", stage, index, control:get_value()))
    end
end

-- How many named choices Ardour offers for each port (Ardour merges names it reads as equal).
local function reportChoices(plugin, controls)
    for index in pairs(controls) do
        local _, described = plugin:get_parameter_descriptor(index, ARDOUR.ParameterDescriptor())
        local count = 0
        for _ in pairs(ARDOUR.LuaAPI.desc_scale_points(described[2])) do count = count + 1 end
        print(string.format("VALUE choices %d %d", index, count))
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
    local insert = instrument()
    local controls = portControls(insert)
    if not runCycles() then return end
    report("loaded", controls)
    reportChoices(insert:plugin(0), controls)
    for index, value in pairs(newValues) do
        assert(controls[index], "no control for port " .. index)
        controls[index]:set_value(value, PBD.GroupControlDisposition.NoGroup)
    end
    if not runCycles() then return end
    report("set", controls)
    local plugin = insert:plugin(0)
    local record = plugin:preset_by_label(preset)
    assert(record and record.valid, "Ardour lists no preset " .. preset)
    assert(plugin:load_preset(record), "Ardour could not load the preset " .. preset)
    if not runCycles() then return end
    report("preset", controls)
    Session:save_state("", false, false, false, false, false)
end

local function reopen()
    assert(load_session(folder, "check"), "could not open the saved session")
    local controls = portControls(instrument())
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
            ardour7-lua check.lua "$phase" "$work/session" "$uri" "$new_values" "$preset") >"$output" 2>&1 ||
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

# What the bundle publishes: each port's default, and the preset's values.
sordi "$work/lv2/Orvelund.lv2/dsp.ttl" >"$work/dsp.nt"
sordi "$work/lv2/Orvelund.lv2/presets.ttl" >"$work/presets.nt"
version=$(ardour7-lua -V 2>/dev/null | head -1 | awk '{ print $NF }')
/usr/bin/python3 - "$work" "$new_values" "$preset" "Ardour ${version:-7}" <<'PYTHON'
import collections, re, sys
work, new_values, preset, version = sys.argv[1:]
def triples(path):
    pattern = re.compile(r'^(\S+) (\S+) (.+) \.$')
    for line in open(path, encoding='utf-8'):
        m = pattern.match(line.strip())
        if m:
            yield m.groups()
def literal(term):
    return term.split('"')[1] if term.startswith('"') else term
lv2 = 'http://lv2plug.in/ns/lv2core#'
nodes = collections.defaultdict(dict)
for s, p, o in triples(f'{work}/dsp.nt'):
    nodes[s][p] = o
choices = collections.Counter()
for s, p, o in triples(f'{work}/dsp.nt'):
    if p == f'<{lv2}scalePoint>':
        choices[s] += 1
defaults, symbols, port_choices = {}, {}, {}
for subject, node in nodes.items():
    if f'<{lv2}index>' in node and f'<{lv2}default>' in node:
        index = int(literal(node[f'<{lv2}index>']))
        defaults[index] = float(literal(node[f'<{lv2}default>']))
        symbols[literal(node[f'<{lv2}symbol>'])] = index
        port_choices[index] = float(choices[subject])
graph = collections.defaultdict(lambda: collections.defaultdict(list))
for s, p, o in triples(f'{work}/presets.nt'):
    graph[s][p].append(o)
label = '<http://www.w3.org/2000/01/rdf-schema#label>'
chosen = next(s for s, props in graph.items() if any(literal(o) == preset for o in props.get(label, [])))
preset_values = {}
for port in graph[chosen][f'<{lv2}port>']:
    symbol = literal(graph[port][f'<{lv2}symbol>'][0])
    preset_values[symbols[symbol]] = float(literal(graph[port]['<http://lv2plug.in/ns/ext/presets#value>'][0]))
got = collections.defaultdict(dict)
for line in open(f'{work}/values'):
    _, stage, index, value = line.split()
    got[stage][int(index)] = float(value)
set_values = {int(k): float(v) for k, v in (pair.split('=') for pair in new_values.split())}
def near(a, b):
    return abs(a - b) <= 1e-4 * max(1.0, abs(b))
def wrong(stage, expected):
    return [i for i, want in expected.items() if i not in got[stage] or not near(got[stage][i], want)]
problems = []
for stage, expected in (('loaded', defaults), ('choices', port_choices), ('set', {**defaults, **set_values}),
                        ('preset', preset_values), ('reopened', preset_values)):
    missing = wrong(stage, expected)
    if missing:
        problems.append(f'{stage}: ports ' + ', '.join(f'{i} read {got[stage].get(i, "none")} not {expected[i]}' for i in missing[:6]))
shown = ' '.join(f'{i}={got["reopened"].get(i, "none")}' for i in (0, 8, 21, 23, 24, 28))
if problems:
    print(f'FAIL: {version}, Orvelund\'s controls: ' + '; '.join(problems))
    sys.exit(1)
print(f'PASS: {version} shows all {len(defaults)} control ports at their defaults after loading, every named '
      f'choice, the values it set, the values of the preset "{preset}" after loading it and after reopening the session ({shown})')
PYTHON
