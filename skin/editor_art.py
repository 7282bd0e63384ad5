"""The editor's art: every image of the asset archive, as SVG text by archive entry."""

import math

from primitives import (arc_path, blur, centred_baseline, circle, doc, el, mix, num, path, polar,
                        rect, soft_shadow, text)
from style import (ACCENT, ACCENT_EDGE, ARC_W, BRUSH_FREQ, BRUSH_GAIN, BUTTON_RADIUS, CAP,
                   CAP_HEIGHT, DIVIDER, INK, KNOB_SWEEP, KNOBS, LED_COLOURS, MARKS, OUTLINE,
                   OUTLINE_W, POPUP_OUTLINE, PRESSED, PRESSED_EDGE, SHADOW, SURFACE, TAB_RADIUS,
                   TICK_COUNT, TICK_W)

archive = {}   # entry path (without .png) -> SVG text

# ---------------------------------------------------------------------------------------------
# Knobs


def knob_front(size):
    k = KNOBS[size]
    n = k['front']
    c = n / 2
    px = n * 2
    if size == 'XS':
        # What the XS vector knob draws: a full disc, a ring 2 units in with a gap of 0.6 rad
        # at the pointer, and a dot of diameter 3 in the gap.
        ring_r = (n - 4) / 2
        gap = math.degrees(0.3)
        body = [circle(c, c, c, fill=CAP),
                path(arc_path(c, c, ring_r, gap, 360 - gap), fill='none', stroke=INK,
                     stroke_width=1),
                circle(c, c - (c - 2), 1.5, fill=INK)]
        return doc(px, px, body)
    r = k['cap']
    r0, r1, pw = k['pointer']
    # Everything except the pointer is round, so it looks the same at any rotation: the light
    # falls on the cap from the centre and the halo under it is even all round. The halo is a
    # gradient rather than a blur, which a renderer may shift by half a pixel.
    halo = 3.2
    stops = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
                    % (num((r - 1 + halo * d) / (r + halo)), SHADOW, num(0.30 * a))
                    for d, a in ((0, 1), (0.2, 0.62), (0.45, 0.26), (0.7, 0.07), (1, 0)))
    defs = ['<radialGradient id="halo" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity="0.3"/>%s</radialGradient>'
            % (num(c), num(c), num(r + halo), SHADOW, stops),
            '<radialGradient id="face" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.7" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            % (num(c), num(c), num(r), CAP, mix(CAP, OUTLINE, 0.35))]
    body = [circle(c, c, r + halo, fill='url(#halo)'),
            circle(c, c, r - OUTLINE_W / 2, fill='url(#face)', stroke=INK, stroke_width=OUTLINE_W),
            el('line', x1=c, y1=c - r0, x2=c, y2=c - r1, stroke=INK, stroke_width=pw,
               stroke_linecap='round')]
    return doc(px, px, body, defs)


def knob_marks(size, grid, rng, top):
    k = KNOBS[size]
    n = k['marks']
    c = n / 2
    body = []
    if rng:
        body.append(path(arc_path(c, c, k['arc'], -KNOB_SWEEP, KNOB_SWEEP), fill='none',
                         stroke=MARKS, stroke_width=ARC_W, stroke_linecap='round'))
    t0, t1 = k['ticks']
    if grid:
        for i in range(TICK_COUNT):
            a = -KNOB_SWEEP + 2 * KNOB_SWEEP * i / (TICK_COUNT - 1)
            if top and abs(a) < 1e-9:
                continue  # the detent marks the centre instead
            x0, y0 = polar(c, c, t0, a)
            x1, y1 = polar(c, c, t1, a)
            body.append(el('line', x1=x0, y1=y0, x2=x1, y2=y1, stroke=MARKS,
                           stroke_width=TICK_W, stroke_linecap='round'))
    if top:
        # A small wedge pointing at the centre: the detent at 12 o'clock.
        h = t1 - t0 + 0.6
        w = h * 0.62
        yb = c - t1 - 0.3
        body.append(path('M%s %sL%s %sL%s %sZ' % (num(c - w), num(yb), num(c + w), num(yb),
                                                   num(c), num(yb + h)), fill=INK))
    return doc(n * 2, n * 2, body)


def knob_shadow(size):
    k = KNOBS[size]
    n = k['shadow']
    c = n / 2
    r = k['cap']
    sd = 0.7 if size == 'XS' else 0.06 * r + 0.3
    dy = 0.6 if size == 'XS' else 0.05 * r + 0.3
    return doc(n * 2, n * 2, [soft_shadow(circle(c, c, r, fill=SHADOW), 'drop', 0.42, dy)],
               [blur('drop', sd, n, n)])


for size in KNOBS:
    archive['knob_%s_front' % size] = knob_front(size)
    archive['knob_%s_marks_grid' % size] = knob_marks(size, True, False, False)
    archive['knob_%s_marks_range-top-grid' % size] = knob_marks(size, True, True, True)
    archive['knob_%s_marks_range-top' % size] = knob_marks(size, False, True, True)
    archive['knob_%s_marks_range' % size] = knob_marks(size, False, True, False)
    archive['knob_%s_marks_top' % size] = knob_marks(size, False, False, True)
    archive['knob_%s_shadow' % size] = knob_shadow(size)

# ---------------------------------------------------------------------------------------------
# Buttons: check box, ratio values, note values, tabs. Each state is a fill, an edge and an ink.

STATES = {
    'off': dict(fill=SURFACE, edge=OUTLINE, ink=INK, lift=True),
    'on': dict(fill=ACCENT, edge=ACCENT_EDGE, ink='#ffffff', lift=True),
    'mousedown': dict(fill=PRESSED, edge=PRESSED_EDGE, ink=INK, lift=False),
}


def button_body(w, h, s, radius=BUTTON_RADIUS):
    """A button face filling w x h units; at rest it stands on a one-unit ledge of shadow,
    pressed it sits half a unit lower with the ledge gone. s is one of the STATES."""
    face_h = h - 1.0
    y = 0.0 if s['lift'] else 0.5
    out = []
    if s['lift']:
        out.append(rect(0.5, 1.0, w - 1, face_h - 0.5, radius, fill=SHADOW, opacity=0.16))
    out.append(rect(0.5, y + 0.5, w - 1, face_h - 1, radius - 0.5, fill=s['fill'], stroke=s['edge'],
                    stroke_width=OUTLINE_W))
    return out, y


def checkbox(state):
    body = [rect(0.5, 0.5, 15, 15, 2.5, fill=PRESSED if state == 'mousedown' else '#ffffff',
                 stroke=INK, stroke_width=OUTLINE_W)]
    if state == 'on':
        body.append(path('M4.2 8.4L6.9 11.1L11.9 5.2', fill='none', stroke=INK, stroke_width=2,
                         stroke_linecap='round', stroke_linejoin='round'))
    return doc(32, 32, body)


for state in ('on', 'off', 'mousedown'):
    archive['checkbox_' + state] = checkbox(state)

RATIOS = [('05', '0.5'), ('1', '1'), ('2', '2'), ('3', '3'), ('4', '4')]


def ratio_button(label, state):
    w, h = 24, 22
    body, y = button_body(w, h, STATES[state])
    size = 11.0 if len(label) > 1 else 12.5
    body.append(text(w / 2, centred_baseline(y + (h - 1) / 2, size), label, size,
                     fill=STATES[state]['ink'], spacing=-0.3 if len(label) > 1 else 0))
    return doc(w * 2, h * 2, body)


for name, label in RATIOS:
    for state in ('on', 'off', 'mousedown'):
        archive['radio_value_%s_%s' % (name, state)] = ratio_button(label, state)

# Note values: (archive name, head hollow, flags, dotted).
NOTES = [('1-2', True, 0, False), ('1-4d', False, 0, True), ('1-4', False, 0, False),
         ('1-8d', False, 1, True), ('1-8', False, 1, False), ('1-16', False, 2, False)]
HEAD_RX, HEAD_RY, HEAD_TILT = 3.0, 2.15, -22.0
STEM_W = 1.1
STEM_H = 11.6


def note_glyph(hollow, flags, dotted, ink, ground, y0):
    """A music note with its head's centre placed so the whole figure sits centred on the face."""
    width = 2 * HEAD_RX + (3.6 if flags else 0) + (2.8 if dotted else 0)
    hx = 12 - width / 2 + HEAD_RX + (0.3 if flags and not dotted else 0)
    hy = y0 + 16.2
    out = ['<g transform="rotate(%s %s %s)">' % (num(HEAD_TILT), num(hx), num(hy)),
           el('ellipse', cx=hx, cy=hy, rx=HEAD_RX, ry=HEAD_RY, fill=ink)]
    if hollow:
        # The opening of a half note runs across the head at a steeper slant than the head.
        out.append('<g transform="rotate(-24 %s %s)">%s</g>' % (
            num(hx), num(hy), el('ellipse', cx=hx, cy=hy, rx=HEAD_RX - 1.05, ry=HEAD_RY - 1.35,
                                 fill=ground)))
    out.append('</g>')
    sx = hx + HEAD_RX - STEM_W / 2 - 0.12
    top = hy - STEM_H - (1.4 if flags == 2 else 0)
    out.append(rect(sx - STEM_W / 2, top, STEM_W, hy - 0.6 - top, fill=ink))
    for i in range(flags):
        # A flag leaves the stem's top, swells out to the right and tapers to a hook; the lower
        # of two flags is the longer one.
        fy = top + 3.6 * i
        fx = sx + STEM_W / 2
        length = 7.2 if i == flags - 1 else 5.4
        out.append(path('M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ' % (
            num(fx - 0.1), num(fy),
            num(fx + 0.3), num(fy + 2.2), num(fx + 4.2), num(fy + 2.9), num(fx + 3.0),
            num(fy + length),
            num(fx + 3.0), num(fy + length - 3.2), num(fx + 1.0), num(fy + 3.4), num(fx - 0.1),
            num(fy + 2.3)), fill=ink))
    if dotted:
        out.append(circle(hx + HEAD_RX + 2.1, hy - 0.5, 1.1, fill=ink))
    return out


def note_button(hollow, flags, dotted, state):
    w = h = 24
    s = STATES[state]
    body, y = button_body(w, h, s)
    body += note_glyph(hollow, flags, dotted, s['ink'], s['fill'], y)
    return doc(w * 2, h * 2, body)


for name, hollow, flags, dotted in NOTES:
    for state in ('on', 'off', 'mousedown'):
        archive['radio_notepicker_%s_%s' % (name, state)] = note_button(hollow, flags, dotted, state)

TAB_TEXT = 10.5
TAB_SPACING = 0.7
TABS = [('carrier', 'CARRIER', 62), ('mod', 'MODULATOR', 78), ('fx-master', 'FX / MASTER', 80)]
TAB_STATES = {
    # The selected page reads as a dark key among light ones.
    'active': dict(fill=INK, edge=INK, ink='#ffffff', lift=True),
    'default': STATES['off'],
    'mousedown': STATES['mousedown'],
}


def tab(label, w, state):
    h = 20
    body, y = button_body(w, h, TAB_STATES[state], TAB_RADIUS)
    body.append(text(w / 2, centred_baseline(y + (h - 1) / 2, TAB_TEXT), label, TAB_TEXT,
                     fill=TAB_STATES[state]['ink'], spacing=TAB_SPACING))
    return doc(w * 2, h * 2, body)


for name, label, width in TABS:
    for state in ('active', 'default', 'mousedown'):
        archive['orvelund/tabbar_%s_%s' % (name, state)] = tab(label, width, state)

# ---------------------------------------------------------------------------------------------
# Preset bar: the arrows and the light field behind the name.


def preset_arrow(direction, state):
    c = 20
    body = []
    if state == 'mousedown':
        body.append(circle(c, c, 11.5, fill=SHADOW, opacity=0.12))
    dx = 3.2 if direction == 'left' else -3.2
    pts = [(c + dx, c - 6.6), (c - dx, c), (c + dx, c + 6.6)]
    body.append(path('M%s %sL%s %sL%s %s' % tuple(num(v) for p in pts for v in p), fill='none',
                     stroke=ACCENT if state == 'mousedown' else INK, stroke_width=2.4,
                     stroke_linecap='round', stroke_linejoin='round',
                     opacity=0.25 if state == 'disabled' else None))
    return doc(80, 80, body)


for direction in ('left', 'right'):
    for state in ('default', 'mousedown', 'disabled'):
        archive['btn_presets_%s_%s' % (direction, state)] = preset_arrow(direction, state)


def preset_field():
    # The bar is 282 x 32 units, 3 units in from either end of the image; its arrows are the
    # squares at each end. The field centres on the bar so the arrows sit in its middle.
    w, h = 288, 32
    x0, x1, y0, y1 = 3.5, 284.5, 3.5, 28.5
    field = rect(x0, y0, x1 - x0, y1 - y0, 6, fill=SURFACE, stroke=OUTLINE, stroke_width=OUTLINE_W)
    body = [soft_shadow(rect(x0, y0, x1 - x0, y1 - y0, 6, fill=SHADOW), 'lift', 0.22, 0.6),
            field]
    for x in (3 + 32, 3 + 282 - 32):
        body.append(el('line', x1=x, y1=9, x2=x, y2=23, stroke=DIVIDER, stroke_width=1))
    return doc(w * 2, h * 2, body, [blur('lift', 0.8, w, h)])


archive['preset_bg_upper-right'] = preset_field()
archive['preset_bg_lower-right'] = preset_field()

# ---------------------------------------------------------------------------------------------
# Frames and pop-ups. These are cut into corners and edge strips, so they are drawn in pixels:
# the rows and columns that get stretched must be plain.


def panel():
    # Cut in thirds: 16-px corners. The plate stands 2 px in at the sides, 1 px at the top and
    # 3 px at the bottom, where its shadow falls; the frames overrun the content by a unit at the
    # bottom in the compact layout, and only shadow is lost there.
    n = 48
    x0, y0, x1, y1 = 2, 1, 46, 45
    r = 8
    defs = [blur('plate', 1.3, n, n)]
    body = [soft_shadow(rect(x0, y0, x1 - x0, y1 - y0, r, fill=SHADOW), 'plate', 0.30, 1.0),
            rect(x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2, r - 1, fill=SURFACE, stroke=OUTLINE,
                 stroke_width=2)]
    return doc(n, n, body, defs, unit=1)


archive['scale9_panel'] = panel()


def tooltip_box():
    # The value pop-up draws this box in editor units at one pixel per unit, with 8-unit corners,
    # over a 36-unit tall area; the arrow is drawn from y = 30 down. The box therefore ends 5 units
    # above the bottom of the area (row 19 of 24) and its shadow lives in the rows below.
    n = 24
    defs = [blur('tip', 0.9, n, n)]
    body = [soft_shadow(rect(1, 0, 22, 19, 3, fill=SHADOW), 'tip', 0.30, 1.0),
            rect(1.5, 0.5, 21, 18, 2.5, fill='#ffffff', stroke=POPUP_OUTLINE, stroke_width=1)]
    return doc(n, n, body, defs, unit=1)


def tooltip_arrow():
    # 12 x 8 units placed from y = 30 of the pop-up, where the box's bottom edge runs (30..31);
    # only its top 6 units show. Its fill covers the box's edge between the two slanted sides.
    body = [path('M0.9 0L11.1 0L6 5.3Z', fill='#ffffff'),
            path('M0.9 0.5L6 5.3L11.1 0.5', fill='none', stroke=POPUP_OUTLINE, stroke_width=1,
                 stroke_linejoin='round')]
    return doc(24, 16, body)


archive['scale9_tooltip_box'] = tooltip_box()
archive['scale9_tooltip_arrow'] = tooltip_arrow()


def notepopup_box():
    # Cut in halves and drawn at half size: 12 x 10-unit corners. The box stands 7 units in at the
    # sides (the arrow covers the left edge there), 3 units from the top and 5 from the bottom.
    w, h = 24, 20
    defs = [blur('pop', 0.8, w, h)]
    body = [soft_shadow(rect(7, 3, 10, 12, 3.5, fill=SHADOW), 'pop', 0.30, 0.9),
            rect(7.5, 3.5, 9, 11, 3, fill='#ffffff', stroke=POPUP_OUTLINE, stroke_width=OUTLINE_W)]
    return doc(w * 2, h * 2, body, defs)


def notepopup_arrow():
    # 8 x 26 units at the pop-up's left edge from y = 7: its tip points at the value button's
    # centre and its base hides the box's left edge (7..8 units).
    body = [path('M8.3 5.2L0.9 13L8.3 20.8Z', fill='#ffffff'),
            path('M8.1 5.4L0.9 13L8.1 20.6', fill='none', stroke=POPUP_OUTLINE,
                 stroke_width=OUTLINE_W, stroke_linejoin='round')]
    return doc(16, 52, body)


archive['scale9_notepopup_box'] = notepopup_box()
archive['scale9_notepopup_arrow'] = notepopup_arrow()

# ---------------------------------------------------------------------------------------------
# Handles and LEDs


def fader_handle():
    # Drawn at 38 x 18 units over faders 30 to 32 units wide, so 3 to 4 units are clipped at
    # each side; the grip keeps to the middle 30 x 12 units, clear of the margins.
    w, h = 38, 18
    x0, y0, gw, gh = 4, 3, 30, 12
    defs = [blur('grip', 0.55, w, h),
            '<linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % mix(CAP, OUTLINE, 0.3)]
    body = [soft_shadow(rect(x0, y0, gw, gh, 2.5, fill=SHADOW), 'grip', 0.35, 0.6),
            rect(x0 + 0.5, y0 + 0.5, gw - 1, gh - 1, 2, fill='url(#cap)', stroke=INK,
                 stroke_width=OUTLINE_W),
            el('line', x1=x0 + 4.5, y1=y0 + gh / 2, x2=x0 + gw - 4.5, y2=y0 + gh / 2, stroke=INK,
               stroke_width=1.5, stroke_linecap='round')]
    return w, h, body, defs


def fader_vertical():
    w, h, body, defs = fader_handle()
    return doc(w * 2, h * 2, body, defs)


def fader_horizontal():
    w, h, body, defs = fader_handle()
    turned = '<g transform="translate(%s 0) rotate(90)">%s</g>' % (num(h), '\n'.join(body))
    return doc(h * 2, w * 2, [turned], defs)


archive['fader_handle_vertical'] = fader_vertical()
archive['fader_handle_horizontal'] = fader_horizontal()


def handle(n, r, ring, active, dot):
    c = n / 2
    defs = [blur('h', 0.7, n, n)]
    body = [soft_shadow(circle(c, c, r, fill=SHADOW), 'h', 0.35, 0.6)]
    if active:
        body.append(circle(c, c, r + 2.2, fill=ACCENT, opacity=0.22))
        body.append(circle(c, c, r - ring / 2, fill=ACCENT, stroke=ACCENT_EDGE, stroke_width=ring))
        body.append(circle(c, c, dot, fill='#ffffff'))
    else:
        body.append(circle(c, c, r - ring / 2, fill=CAP, stroke=INK, stroke_width=ring))
        body.append(circle(c, c, dot, fill=INK))
    return doc(n * 2, n * 2, body, defs)


archive['xy_default'] = handle(20, 7.0, 1.5, False, 1.7)
archive['xy_active'] = handle(20, 7.0, 1.5, True, 1.7)
archive['adsr_handle_default'] = handle(14, 4.6, 1.25, False, 1.1)
archive['adsr_handle_active'] = handle(14, 4.6, 1.25, True, 1.1)


def led(colour, lit):
    # 4 x 4 units in a ladder whose LEDs are half a unit apart: the lamp keeps a clear rim.
    defs = ['<radialGradient id="lamp" cx="0.42" cy="0.38" r="0.62">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            % (mix(colour, '#ffffff', 0.55 if lit else 0.25), colour,
               mix(colour, '#000000', 0.22 if lit else 0.12))]
    return doc(8, 8, [circle(2, 2, 1.5, fill='url(#lamp)')], defs)


for name, colour in LED_COLOURS.items():
    archive['led_' + name] = led(colour, name != 'off')

# ---------------------------------------------------------------------------------------------
# Product art


def background():
    # Stretched over both layouts, so nothing here may have a shape: light from above, a faint
    # deepening towards the bottom, and a fine horizontal brushing too faint to show the stretch.
    w, h = 1024, 335
    defs = ['<linearGradient id="light" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.34"/>'
            '<stop offset="0.45" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0.07"/></linearGradient>' % SHADOW,
            '<filter id="brush" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<feTurbulence type="fractalNoise" baseFrequency="%s %s" numOctaves="2" seed="11"/>'
            '<feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  '
            '%s 0 0 0 %s"/></filter>' % (w, h, BRUSH_FREQ[0], BRUSH_FREQ[1], num(BRUSH_GAIN),
                                          num(-BRUSH_GAIN * 0.35))]
    body = [rect(0, 0, w, h, fill='url(#light)'),
            rect(0, 0, w, h, fill='#000000', filter='url(#brush)')]
    return doc(w * 2, h * 2, body, defs)


archive['orvelund/bg'] = background()


def title():
    # Top right of the full layout: the wordmark ends 12 units from the right and its capitals
    # start 12 units from the top; the maker's line sits under it, right-aligned.
    w, h = 200, 32
    size = 15.0
    spacing = 2.6
    base = 12 + CAP_HEIGHT * size
    right = w - 12
    body = [text(right, base, 'ORVELUND', size, fill=INK, align='end', spacing=spacing),
            text(right - 0.6, base + 7.0, 'by Mossbrink', 6.2, fill=MARKS, align='end',
                 spacing=0.35)]
    return doc(w * 2, h * 2, body)


archive['orvelund/title'] = title()


def feedback_arrows():
    # 80 x 104 units around the delay's feedback knob (centre 40, 24; its scale reaches 28 out)
    # with HP and LP below (centres 24 and 56, 88; radius 16, shadows to 18). The FEEDBACK
    # caption runs under the knob at about y 53..65, x 11..69. The loop keeps to the outer
    # strips: down the right side from the knob towards LP, up the left from HP back into it.
    w, h = 80, 104
    stroke = dict(fill='none', stroke=MARKS, stroke_width=1.3, stroke_linecap='round',
                  stroke_linejoin='round')
    r = 6.0
    right = 'M66 18H%s' % num(76 - r) + 'A%s %s 0 0 1 76 %s' % (num(r), num(r), num(18 + r)) + \
            'V70'
    left = 'M4 70V%s' % num(30 + r) + 'A%s %s 0 0 1 %s 30' % (num(r), num(r), num(4 + r)) + 'H11'
    heads = []

    def head(x, y, direction):
        s = 2.6
        if direction == 'down':
            pts = (x - s, y - s * 1.2, x, y, x + s, y - s * 1.2)
        elif direction == 'up':
            pts = (x - s, y + s * 1.2, x, y, x + s, y + s * 1.2)
        else:  # right
            pts = (x - s * 1.2, y - s, x, y, x - s * 1.2, y + s)
        heads.append(path('M%s %sL%s %sL%s %sZ' % tuple(num(v) for v in pts), fill=MARKS,
                          stroke=MARKS, stroke_width=0.8, stroke_linejoin='round'))

    head(76, 71.5, 'down')
    head(4, 46, 'up')
    head(13, 30, 'right')
    body = [path(right, **stroke), path(left, **stroke)] + heads
    return doc(w * 2, h * 2, body)


archive['orvelund/feedback_arrows'] = feedback_arrows()
