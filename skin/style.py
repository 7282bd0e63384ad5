"""The skin's style: its palette, line widths, radii, knob geometry and type. Everything that draws
the skin takes its colours and sizes from here, so a change of style is one edit in this file
followed by a re-run of generate.py.

Colours are '#rrggbb'; lengths are editor units unless a name says px."""

CONTENT = '#d3e6f2'      # the editor's content fill, under everything
INK = '#4a4a4a'          # captions, rims, pointers, glyphs: the editor's one dark grey
ACCENT = '#4f8fbf'       # "on" states and the handle being dragged; use sparingly
ACCENT_EDGE = '#3b6f96'  # outline of accent fills
CAP = '#fafafa'          # knob caps and handle faces, as the vector XS knob draws them
SURFACE = '#f7fafc'      # plates, buttons at rest, pop-ups: lighter than CONTENT
OUTLINE = '#a6b7c5'      # thin cool-grey outline of plates and buttons
POPUP_OUTLINE = '#8da1b1'  # pop-ups float over plates, so their outline is a step darker
PRESSED = '#b3bec8'      # a button held down
PRESSED_EDGE = '#8e9ca8'
MARKS = '#7d8a96'        # knob scales, fader grips, the feedback loop
SHADOW = '#1c3346'       # every shadow on the light editor is this tint at some opacity
DIVIDER = '#d6e0e8'      # hairlines inside light fields

FONT = 'Overpass'
SEMIBOLD = 600

OUTLINE_W = 1.0          # outlines of buttons, plates, pop-ups, knob rims
BUTTON_RADIUS = 3.0
TAB_RADIUS = 4.0

# Knob geometry per size: front and decoration sizes, cap radius, range-arc radius, tick band,
# pointer (inner radius, outer radius, width). XS is drawn by the code as vectors; its front
# repeats that drawing so the set is complete.
KNOBS = {
    'XS': dict(front=32, marks=40, shadow=36, cap=16.0, arc=17.9, ticks=(18.9, 19.9),
               pointer=None),
    'S': dict(front=48, marks=56, shadow=56, cap=19.5, arc=22.5, ticks=(24.4, 27.0),
              pointer=(12.5, 17.6, 2.5)),
    'M': dict(front=64, marks=72, shadow=72, cap=27.0, arc=30.5, ticks=(32.4, 35.2),
              pointer=(17.0, 24.6, 3.0)),
    'L': dict(front=80, marks=88, shadow=88, cap=34.0, arc=38.0, ticks=(40.0, 43.2),
              pointer=(21.0, 31.0, 3.5)),
}
KNOB_SWEEP = 135.0       # degrees either side of 12 o'clock
ARC_W = 1.5
TICK_W = 1.0
TICK_COUNT = 11          # grid ticks over the sweep, ends and centre included

LED_COLOURS = {'green': '#55dd55', 'yellow': '#aaee55', 'red': '#ff5555', 'off': '#a7b4bf'}

BRUSH_FREQ = (0.004, 0.45)   # the background's brushing, along and across, per unit
BRUSH_GAIN = 0.14

# The preset browser is a dark overlay of its own.
PANEL = '#202020'
BROWSER_WORD = '#ffffff'
BROWSER_CAPTION = '#b8b8b8'
BROWSER_DISABLED_WORD = '#a4a4a4'
FRAME_SHADOW_ALPHA = 0.55   # at the panel's edge, fading to nothing 24 px out

# The fills of the browser's word buttons, which it draws at the alphas of each state.
GREEN_DIALOG, RED_DIALOG, YELLOW = '#69a73e', '#ca5d5d', '#c3b144'
GREEN_ROW, BLUE_ROW, RED_ROW = '#6aa63f', '#64a6d6', '#c85e5e'
GREY_DIALOG, GREY_ROW = '#777777', '#787878'

# Advance widths of Overpass SemiBold in em, read once from the font the build ships. Text is
# placed from these, always anchored at its start, so centring does not depend on how a renderer
# treats letter spacing after the last glyph. Capitals and figures stand CAP_HEIGHT em tall.
SEMIBOLD_ADVANCE = {
    ' ': 0.245, '.': 0.237, ',': 0.241, '/': 0.5115, '(': 0.3625, ')': 0.3625, '-': 0.4095,
    '0': 0.6525, '1': 0.391, '2': 0.6115, '3': 0.6005, '4': 0.6355, '5': 0.614, '6': 0.6085,
    '7': 0.5315, '8': 0.623, '9': 0.6085,
    'A': 0.704, 'B': 0.679, 'C': 0.6415, 'D': 0.701, 'E': 0.616, 'F': 0.5705, 'G': 0.6835,
    'H': 0.714, 'I': 0.2915, 'J': 0.5535, 'K': 0.692, 'L': 0.564, 'M': 0.8075, 'N': 0.715,
    'O': 0.725, 'P': 0.6355, 'Q': 0.725, 'R': 0.6815, 'S': 0.6085, 'T': 0.596, 'U': 0.704,
    'V': 0.672, 'W': 0.845, 'X': 0.653, 'Y': 0.6695, 'Z': 0.643,
    'a': 0.547, 'b': 0.572, 'c': 0.5275, 'd': 0.572, 'e': 0.551, 'f': 0.352, 'g': 0.5725,
    'h': 0.582, 'i': 0.273, 'j': 0.273, 'k': 0.55, 'l': 0.281, 'm': 0.866, 'n': 0.582,
    'o': 0.5635, 'p': 0.574, 'q': 0.5725, 'r': 0.4075, 's': 0.4845, 't': 0.3875, 'u': 0.582,
    'v': 0.5425, 'w': 0.737, 'x': 0.557, 'y': 0.555, 'z': 0.5305,
}
CAP_HEIGHT = 0.7
