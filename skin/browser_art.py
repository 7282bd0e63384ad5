"""The preset browser's art: the images the program embeds, as SVG text by name."""

from primitives import centred_baseline, doc, mix, num, path, rect, text, text_width
from style import (BLUE_ROW, BROWSER_CAPTION, BROWSER_DISABLED_WORD, BROWSER_WORD,
                   FRAME_SHADOW_ALPHA, GREEN_DIALOG, GREEN_ROW, GREY_DIALOG, GREY_ROW, PANEL,
                   RED_DIALOG, RED_ROW, YELLOW)

browser = {}   # embedded image name (without .png) -> SVG text

# ---------------------------------------------------------------------------------------------
# Preset browser: a dark overlay. Fills are the browser's own colours at the given alphas.


def word_button(w, label, colour, alpha, ink=BROWSER_WORD, icon=None, icon_colour=None):
    """A browser button: a rounded fill at the given alpha and a white word, after an icon when
    there is one; the word shrinks below its usual size only when it would crowd the ends."""
    h = 24
    iw, gap, pad = (10.0, 4.0, 5.0) if icon else (0.0, 0.0, 5.0)
    size = min(12.0 if not icon else 11.5,
               (w - 2 * pad - iw - gap) / text_width(label, 1.0))
    body = [rect(0.5, 0.5, w - 1, h - 1, 4, fill=colour, fill_opacity=round(alpha / 255, 4))]
    x = (w - iw - gap - text_width(label, size)) / 2
    if icon:
        body.append(icon(x, 7, icon_colour))
    body.append(text(x + iw + gap, centred_baseline(h / 2, size), label, size, fill=ink,
                     align='start'))
    return doc(w * 2, h * 2, body)


def icon_plus(x, y, colour):
    return path('M%s %sH%sM%s %sV%s' % (num(x), num(y + 5), num(x + 10), num(x + 5), num(y),
                                        num(y + 10)), stroke=colour, stroke_width=2.2,
                stroke_linecap='round', fill='none')


def icon_check(x, y, colour):
    return path('M%s %sL%s %sL%s %s' % (num(x + 0.5), num(y + 5.4), num(x + 3.8), num(y + 8.6),
                                        num(x + 9.8), num(y + 1.4)), stroke=colour,
                stroke_width=2.2, stroke_linecap='round', stroke_linejoin='round', fill='none')


def _tray(x, y):
    return 'M%s %sV%sH%sV%s' % (num(x + 0.6), num(y + 6.5), num(y + 9.6), num(x + 9.4),
                                num(y + 6.5))


def icon_import(x, y, colour):
    # An arrow coming down into a tray.
    d = _tray(x, y) + 'M%s %sV%sM%s %sL%s %sL%s %s' % (
        num(x + 5), num(y), num(y + 6.6), num(x + 2.4), num(y + 4.2), num(x + 5), num(y + 6.8),
        num(x + 7.6), num(y + 4.2))
    return path(d, stroke=colour, stroke_width=1.7, stroke_linecap='round',
                stroke_linejoin='round', fill='none')


def icon_export(x, y, colour):
    # An arrow leaving a tray.
    d = _tray(x, y) + 'M%s %sV%sM%s %sL%s %sL%s %s' % (
        num(x + 5), num(y + 6.8), num(y + 0.2), num(x + 2.4), num(y + 2.6), num(x + 5), num(y),
        num(x + 7.6), num(y + 2.6))
    return path(d, stroke=colour, stroke_width=1.7, stroke_linecap='round',
                stroke_linejoin='round', fill='none')


def brighter(c):
    return mix(c, '#ffffff', 0.25)


# The shade of a word button's face in each state: the dialogue's buttons are brighter than the
# row's, which sit on the lighter panel.
DIALOG_SHADES = {'normal': 153, 'pressed': 52}
ROW_SHADES = {'normal': 89, 'pressed': 51}

for name, width, word, colour in (('delete', 48, 'Delete', GREEN_DIALOG),
                                  ('cancel', 48, 'Cancel', RED_DIALOG),
                                  ('save', 56, 'Save', GREEN_DIALOG),
                                  ('overwrite', 56, 'Overwrite', YELLOW)):
    for state, shade in DIALOG_SHADES.items():
        browser['dialog_%s_%s' % (name, state)] = word_button(width, word, colour, shade)
browser['dialog_save_disabled'] = word_button(56, 'Save', GREY_DIALOG, 88,
                                              ink=BROWSER_DISABLED_WORD)

for name, width, word, colour, icon in (('save_as', 72, 'Save as...', GREEN_ROW, icon_plus),
                                        ('save', 53, 'Save', GREEN_ROW, icon_check),
                                        ('load', 60, 'Load...', BLUE_ROW, icon_import),
                                        ('export', 68, 'Export...', RED_ROW, icon_export)):
    for state, shade in ROW_SHADES.items():
        browser['row_%s_%s' % (name, state)] = word_button(width, word, colour, shade, icon=icon,
                                                           icon_colour=brighter(colour))
browser['row_save_disabled'] = word_button(53, 'Save', GREY_ROW, 89, ink=BROWSER_DISABLED_WORD,
                                           icon=icon_check, icon_colour='#9a9a9a')


def trash(colour):
    d = ('M3.6 5.2H14.4M7.2 5.2V3.6H10.8V5.2M5 5.2L5.8 15.2H12.2L13 5.2'
         'M7.6 7.6V12.8M10.4 7.6V12.8')
    return doc(36, 36, [path(d, fill='none', stroke=colour, stroke_width=1.4,
                             stroke_linecap='round', stroke_linejoin='round')])


browser['trash_normal'] = trash('#c04040')
browser['trash_pressed'] = trash('#e00000')


def caption(label, w):
    # 7 units tall, drawn left-aligned over the element it names.
    spacing = 0.45
    size = min(7.0, (w - 0.8 - spacing * (len(label) - 1)) / text_width(label, 1.0))
    return doc(w * 2, 14, [text(0.3, centred_baseline(3.5, size), label, size,
                                fill=BROWSER_CAPTION, align='start', spacing=spacing)])


browser['caption_preset_name'] = caption('PRESET NAME', 53)
browser['caption_category'] = caption('CATEGORY', 41)
browser['caption_preset'] = caption('PRESET', 30)

# The frame: 32 x 32 px pieces drawn 16 units thick. The panel's edge lies 24 px into each piece
# (rows or columns 24..31 are the panel), the 24 px outside it hold the shadow, and the corners
# round the panel off with a 4-px radius. One shadow profile, by distance from the panel's edge,
# serves edges and corners alike, so the pieces meet without a seam.
FRAME_PROFILE = [(0.0, 1.0), (0.12, 0.72), (0.28, 0.42), (0.5, 0.17), (0.75, 0.04), (1.0, 0.0)]


def frame_stops(lo=0.0):
    """Gradient stops for the shadow profile, mapped onto offsets lo..1."""
    return ''.join('<stop offset="%s" stop-color="#000000" stop-opacity="%s"/>'
                   % (num(lo + (1 - lo) * d), num(FRAME_SHADOW_ALPHA * a))
                   for d, a in FRAME_PROFILE)


def frame_edge(side):
    # Gradient running outwards from the panel's edge at 24 px.
    x1, y1, x2, y2 = {'top': (0, 24, 0, 0), 'bottom': (0, 8, 0, 32),
                      'left': (24, 0, 0, 0), 'right': (8, 0, 32, 0)}[side]
    panel_rect = {'top': (0, 24, 32, 8), 'bottom': (0, 0, 32, 8),
                  'left': (24, 0, 8, 32), 'right': (0, 0, 8, 32)}[side]
    defs = ['<linearGradient id="s" gradientUnits="userSpaceOnUse" x1="%d" y1="%d" x2="%d" y2="%d">'
            '%s</linearGradient>' % (x1, y1, x2, y2, frame_stops())]
    return doc(32, 32, [rect(0, 0, 32, 32, fill='url(#s)'), rect(*panel_rect, fill=PANEL)], defs,
               unit=1)


def frame_corner(corner):
    # The rounded corner's centre sits 4 px in from the panel's corner; the shadow is radial
    # about it, from the panel's edge (radius 4) out to 28.
    left, top = 'left' in corner, 'top' in corner
    cx, cy = (28 if left else 4), (28 if top else 4)       # centre of the rounding
    ox, oy = (24 if left else 8), (24 if top else 8)       # the panel's outer edges
    ix, iy = (32 if left else 0), (32 if top else 0)       # the piece's corner inside the panel
    defs = ['<radialGradient id="s" gradientUnits="userSpaceOnUse" cx="%d" cy="%d" r="28">%s'
            '</radialGradient>' % (cx, cy, frame_stops(4 / 28))]
    # Beside the rounding (the 4-px strips along the panel's sides) the shadow is the edges' own.
    defs += ['<linearGradient id="v" gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d">'
             '%s</linearGradient>' % (oy, 0 if top else 32, frame_stops()),
             '<linearGradient id="h" gradientUnits="userSpaceOnUse" x1="%d" y1="0" x2="%d" y2="0">'
             '%s</linearGradient>' % (ox, 0 if left else 32, frame_stops())]
    d = 'M%d %dH%dA4 4 0 0 %d %d %dV%dH%dZ' % (ix, oy, cx, 1 if left != top else 0, ox, cy, iy, ix)
    body = [rect(0 if left else 4, 0 if top else 4, 28, 28, fill='url(#s)'),
            rect(min(cx, ix), 0, 4, 32, fill='url(#v)'),
            rect(0, min(cy, iy), 32, 4, fill='url(#h)'),
            path(d, fill=PANEL)]
    return doc(32, 32, body, defs, unit=1)


for side in ('top', 'left', 'bottom', 'right'):
    browser['frame_' + side] = frame_edge(side)
for corner in ('top_left', 'top_right', 'bottom_left', 'bottom_right'):
    browser['frame_' + corner] = frame_corner(corner.replace('_', '-'))
browser['frame_centre'] = doc(32, 32, [rect(0, 0, 32, 32, fill=PANEL)], unit=1)
