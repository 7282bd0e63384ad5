"""Mock-ups of the editor and the preset browser assembled from the rendered skin, for the contact
sheet: the images placed, cut and stretched roughly as the editor does it, with captions,
envelope, crosshair and XS knobs drawn as its code draws them. A look at the art in context, not
a reference for the layout: the code is that.

All coordinates are editor units."""

import math

from style import CAP, CONTENT, INK, PANEL

EM = 2000 / 2532  # the editor sizes fonts by ascent plus descent; SVG by the em


class Canvas:
    def __init__(self, folder='archive'):
        self.folder = folder
        self.items = []
        self.sizes = {}

    def add(self, s):
        self.items.append(s)

    def image(self, name, x, y, w=None, h=None, rotate=None, opacity=None, folder=None):
        pw, ph = self.sizes[(folder or self.folder, name)]
        w = pw / 2 if w is None else w
        h = ph / 2 if h is None else h
        extra = ''
        if rotate is not None:
            extra += ' transform="rotate(%g %g %g)"' % (rotate, x + w / 2, y + h / 2)
        if opacity is not None:
            extra += ' opacity="%g"' % opacity
        self.add('<image x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="none" '
                 'href="%s/%s.png"%s/>' % (x, y, w, h, folder or self.folder, name, extra))

    def clipped(self, x, y, w, h, inner):
        """inner (a list of items in local coordinates) clipped to the rectangle."""
        self.add('<svg x="%g" y="%g" width="%g" height="%g" overflow="hidden">' % (x, y, w, h))
        self.items += inner
        self.add('</svg>')

    def piece(self, name, sx, sy, sw, sh, x, y, w, h, folder=None):
        if w <= 0 or h <= 0:
            return
        pw, ph = self.sizes[(folder or self.folder, name)]
        self.add('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g" '
                 'preserveAspectRatio="none"><image width="%d" height="%d" href="%s/%s.png"/>'
                 '</svg>' % (x, y, w, h, sx, sy, sw, sh, pw, ph, folder or self.folder, name))

    def nine(self, name, x, y, w, h, halves=False, corner=None, folder=None):
        """A scale-9 frame: thirds with square corners of the cut width, or halves drawn at half
        size; edge strips two pixels thick from the middle."""
        W, H = self.sizes[(folder or self.folder, name)]
        cw, ch = (W // 2, H // 2) if halves else (W // 3, H // 3)
        fx, fy = (cw, ch) if halves else (2 * cw, 2 * ch)
        hw, hh = W // 2, H // 2
        a, b = (cw / 2, ch / 2) if halves else (cw, cw)
        if corner is not None:
            a = b = corner
        p = lambda *args: self.piece(name, *args, folder=folder)
        p(0, 0, cw, ch, x, y, a, b)
        p(hw - 1, 0, 2, ch, x + a, y, w - 2 * a, b)
        p(fx, 0, cw, ch, x + w - a, y, a, b)
        p(fx, hh - 1, cw, 2, x + w - a, y + b, a, h - 2 * b)
        p(fx, fy, cw, ch, x + w - a, y + h - b, a, b)
        p(hw - 1, fy, 2, ch, x + a, y + h - b, w - 2 * a, b)
        p(0, fy, cw, ch, x, y + h - b, a, b)
        p(0, hh - 2, cw, 2, x, y + b, a, h - 2 * b)
        # The centre takes the colour of the middle pixel; the middle column of the top strip
        # stretched over it is the same colour on a well-made image.
        p(hw - 1, hh - 1, 2, 2, x + a, y + b, w - 2 * a, h - 2 * b)

    def text(self, x, y, s, height, weight=400, anchor='start', fill=INK, family='Overpass'):
        s = s.replace('&', '&amp;').replace('<', '&lt;')
        self.add('<text x="%g" y="%g" font-family="%s" font-weight="%d" font-size="%g" '
                 'text-anchor="%s" fill="%s">%s</text>' % (x, y, family, weight, height * EM,
                                                            anchor, fill, s))


# Caption helpers: baselines from the label box rules (height + 5 canvas units of box, text at
# the top or bottom of it). Caption 12 u regular, titles 15 u semibold.
ASC = 1766 / 2532
DESC = 766 / 2532


def caption_below(c, x, y, w, h, s, dy=0.0, height=12, weight=400):
    c.text(x + w / 2, y + h + dy + ASC * height, s, height, weight, 'middle')


def caption_above(c, x, y, w, s, dy=0.0, height=12, weight=400, align='middle'):
    base = y + dy - DESC * height  # the label box ends at y + dy, the text sits on its bottom
    anchor = {'middle': 'middle', 'start': 'start', 'end': 'end'}[align]
    xx = {'middle': x + w / 2, 'start': x, 'end': x + w}[align]
    c.text(xx, base, s, height, weight, anchor)


def title(c, x, y, s, dx=13.5, dy=5):
    caption_above(c, x + dx, y, 0, s, dy, 15, 600, 'start')


def knob(c, size, x, y, value, marks='marks_range', caption=None, tempo=None, alpha=None):
    n = {'XS': 32, 'S': 48, 'M': 64}[size]
    if size == 'XS':
        c.image('knob_XS_shadow' if marks == 'shadow' else 'knob_XS_' + marks,
                x + n / 2 - (18 if marks == 'shadow' else 20),
                y + n / 2 - (18 if marks == 'shadow' else 20))
        theta = math.pi - 2.3561945 * (2 * value - 1)
        w = n
        c.add('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x + w / 2, y + w / 2, w / 2, CAP))
        r = (w - 4) / 2
        a0 = (math.pi - theta) + 0.3
        a1 = (math.pi - theta) + 2 * math.pi - 0.3
        cx, cy = x + w / 2, y + w / 2
        p0 = (cx + r * math.sin(a0), cy - r * math.cos(a0))
        p1 = (cx + r * math.sin(a1), cy - r * math.cos(a1))
        c.add('<path d="M%g %gA%g %g 0 1 1 %g %g" fill="none" stroke="%s" stroke-width="1"/>'
              % (p0[0], p0[1], r, r, p1[0], p1[1], INK))
        c.add('<circle cx="%g" cy="%g" r="1.5" fill="%s"/>'
              % (cx + math.sin(theta) * (w / 2 - 2), cy + math.cos(theta) * (w / 2 - 2), INK))
    else:
        d = {'S': 56, 'M': 72}[size]
        c.image('knob_%s_%s' % (size, marks), x + (n - d) / 2, y + (n - d) / 2)
        c.image('knob_%s_front' % size, x, y, rotate=270 * (value - 0.5), opacity=alpha)
        if tempo:
            c.add('<g opacity="%g">' % (alpha or 1))
            c.text(x + n / 2, y + n / 2 + 0.35 * 14 * EM, tempo, 14, 600, 'middle')
            c.add('</g>')
    if caption:
        caption_below(c, x, y, n, n, caption, height=15 if size == 'M' else 12,
                      weight=600 if size == 'M' else 400)


def checkbox(c, x, y, state, caption=None, side='below', dy=0):
    c.image('checkbox_' + state, x, y)
    if caption:
        if side == 'below':
            caption_below(c, x, y, 16, 16, caption, dy)
        elif side == 'right':
            c.text(x + 16 + 5, y + 8 + 0.35 * 12 * EM, caption, 12)
        elif side == 'left':
            c.text(x - 5, y + 8 + 0.35 * 12 * EM, caption, 12, anchor='end')
        else:
            caption_above(c, x, y, 16, caption, dy)


def fader(c, x, y, w, h, value, caption=None, above=False):
    inner = ['<rect x="%g" y="%g" width="2" height="%g" rx="1.5" fill="#868a8d"/>'
             % (w / 2 - 1, 9, h - 18)]
    c.clipped(x, y, w, h, inner)
    saved = c.items
    c.items = []
    c.image('fader_handle_vertical', w / 2 - 19, (1 - value) * (h - 18), 38, 18)
    handle = c.items
    c.items = saved
    c.clipped(x, y, w, h, handle)
    if caption:
        if above:
            caption_above(c, x, y, w, caption, 3)
        else:
            caption_below(c, x, y, w, h, caption)


def xy_pad(c, x, y, w, h, vx, vy, active=False):
    c.nine('scale9_panel', x, y, w, h, corner=8)
    hw = 20
    hx = vx * (w - hw - 16) + 8
    hy = (1 - vy) * (h - hw - 16) + 8
    c.add('<g stroke="#868a8d" stroke-opacity="0.47" stroke-width="1" stroke-dasharray="3 3">'
          '<line x1="%g" y1="%g" x2="%g" y2="%g"/><line x1="%g" y1="%g" x2="%g" y2="%g"/></g>'
          % (x + hx + hw / 2, y + hw / 2, x + hx + hw / 2, y + h - hw / 2,
             x + hw / 2, y + hy + hw / 2, x + w - hw / 2, y + hy + hw / 2))
    c.image('xy_active' if active else 'xy_default', x + hx, y + hy, 20, 20)
    caption_below(c, x, y, w, h - 14, 'PWM')
    c.add('<g transform="rotate(-90 %g %g)">' % (x + 13.5, y + h / 2))
    c.text(x + 13.5, y + h / 2 + 3, 'MORPH', 12, anchor='middle')
    c.add('</g>')


def adsr(c, x, y, w, h, active=2):
    c.nine('scale9_panel', x, y, w, h, corner=8)
    left, top, bottom = x + 17, y + 29, y + h - 17
    span = w - 34
    p0 = (left, bottom)
    p1 = (left + span * 0.12, top)
    p2 = (left + span * 0.34, top + (bottom - top) * 0.42)
    p3 = (left + span * 0.72, p2[1])
    p4 = (left + span, bottom)
    c.add('<path d="M%g %gL%g %gL%g %gL%g %gL%g %g" fill="none" stroke="#4c4e51" '
          'stroke-width="1.1"/>' % (p0 + p1 + p2 + p3 + p4))
    for i, p in enumerate((p1, p2, p3), 1):
        c.image('adsr_handle_active' if i == active else 'adsr_handle_default', p[0] - 7, p[1] - 7,
                14, 14)


def meters(c, x, y, lit):
    for col in (0, 7):
        for i in range(30):
            t = 105 * math.sqrt(i / 30) - 100
            on = t < lit - 2
            name = 'led_off' if not on else 'led_red' if t > -3 else 'led_yellow' if t > -13 \
                else 'led_green'
            c.image(name, x + col, y + 135 - i * 4.517 - 4, 4, 4)


def preset_bar(c, x, y, name):
    for side, bx in (('left', x), ('right', x + 250)):
        saved = c.items
        c.items = []
        c.image('btn_presets_%s_default' % side, -4, -4, 40, 40)
        inner = c.items
        c.items = saved
        c.clipped(bx, y, 32, 32, inner)
    c.text(x + 141, y + 16 + 0.35 * 14 * EM + 0.2, name, 14, 600, 'middle', family='Overpass Mono')


def tooltip(c, x, y, s, text_w):
    w = text_w + 6 + 5
    c.nine('scale9_tooltip_box', x, y, w, 36, corner=8)
    c.image('scale9_tooltip_arrow', x + w / 2 - 6, y + 36 - 4 - 2, 12, 8)
    # Only the pop-up's own 36 units show; the arrow's lower rows are cut off.
    c.add('<rect x="%g" y="%g" width="%g" height="8" fill="none"/>' % (x, y + 36, w))
    c.text(x + w / 2, y + 18 + 0.35 * 14 * EM, s, 14, anchor='middle')


def note_popup(c, x, y, compact, selected):
    bw, bh = 24, 24
    cols, rows = (6, 1) if compact else (3, 2)
    w = int((bw + 5) * cols - 5 + 30)
    h = int((bh + 25) * rows + 20)
    c.nine('scale9_notepopup_box', x, y, w, h, halves=True)
    c.image('scale9_notepopup_arrow', x, y + 7, 8, 26)
    names = ['1-2', '1-4d', '1-4', '1-8d', '1-8', '1-16']
    labels = ['1/2', '1/4.', '1/4', '1/8.', '1/8', '1/16']
    for i, (n, label) in enumerate(zip(names, labels)):
        col, row = (i, 0) if compact else (i // 2, i % 2)
        bx = x + 15 + col * (bw + 5)
        by = y + 13 + row * (bh + 25)
        c.image('radio_notepicker_%s_%s' % (n, 'on' if i == selected else 'off'), bx, by, 24, 24)
        c.text(bx + 12, by + 24 - 1 + ASC * 12, label, 12, anchor='middle')


def full_layout(c):
    c.add('<rect width="1024" height="335" fill="%s"/>' % CONTENT)
    c.image('orvelund/bg', 0, 0, 1024, 335)
    c.image('orvelund/title', 1024 - 200, 0)
    c.image('preset_bg_lower-right', 1024 - 288, 335 - 32)
    c.text(16, 335 - 7 + 0.35 * 12 * EM, 'v1.3.1', 12)
    # carrier page
    xy_pad(c, 9, 25, 264, 142, 0.35, 0.6)
    title(c, 9, 25, 'CARRIER')
    adsr(c, 9, 185, 334, 142)
    title(c, 9, 185, 'ADSR')
    checkbox(c, 83, 174, 'on', 'VEL MOD', 'right')
    fader(c, 286, 25, 32, 121, 0.55, 'FEEDBACK', above=True)
    checkbox(c, 294, 143, 'off', 'VEL MOD', 'below', 2)
    # modulator page
    xy_pad(c, 353, 25, 230, 142, 0.7, 0.3, active=True)
    title(c, 353, 25, 'MODULATOR')
    caption_above(c, 584, 34, 24, 'x', -1)
    for i, name in enumerate(['05', '1', '2', '3', '4']):
        c.image('radio_value_%s_%s' % (name, 'on' if i == 2 else 'off'), 584, 34 + 26 * i, 24, 22)
    c.nine('scale9_panel', 353, 185, 254, 142, corner=8)
    title(c, 353, 185, 'MOD ADSR')
    caption_above(c, 353 - 13.5, 185, 254, '(relative)', 4, align='end')
    for x, v, name in ((379, 0.2, 'ATTACK'), (436, 0.45, 'DECAY'), (492, 0.7, 'SUSTAIN'),
                       (549, 0.35, 'RELEASE')):
        fader(c, x, 193, 32, 113, v, name)
    caption_above(c, 640, 15, 80, 'WOBBLE', 15, 15, 600)
    fader(c, 640, 25, 30, 150, 0.3, 'SPEED')
    fader(c, 690, 25, 30, 150, 0.8, 'DEPTH')
    # effects page
    caption_above(c, 624, 209, 112, 'LP FILTER', 18, 15, 600)
    knob(c, 'S', 624, 227, 0.72, caption='FREQ')
    knob(c, 'S', 688, 227, 0.3, caption='RESO')
    checkbox(c, 672, 287, 'on', 'VEL MOD', 'below', 5)
    c.add('<line x1="753" y1="16.5" x2="753" y2="286" stroke="%s" stroke-width="1"/>' % INK)
    title(c, 762, 49, 'DELAY')
    knob(c, 'S', 769, 58, 0.33, caption='BPM', tempo='120', alpha=0.6)
    c.image('radio_notepicker_1-8d_off', 821, 58, 24, 24)
    checkbox(c, 825, 88, 'on', 'SYNC', 'below', 0)
    c.image('orvelund/feedback_arrows', 857, 58, 80, 104)
    knob(c, 'S', 873, 58, 0.55, caption='FEEDBACK')
    knob(c, 'XS', 863, 130, 0.15, 'shadow', caption='HP')
    knob(c, 'XS', 899, 130, 0.85, 'shadow', caption='LP')
    knob(c, 'S', 961, 58, 0.4, caption='MIX')
    knob(c, 'S', 776, 216, 0.25, caption='CHORUS')
    knob(c, 'M', 922, 208, 0.8, caption='OUTPUT')
    checkbox(c, 898, 232, 'off', 'VEL MOD', 'left')
    meters(c, 996, 138, -6)
    preset_bar(c, 739, 303, 'Glass Bells')
    tooltip(c, 776 + 24 - 21, 216 - 36 - 8, '40 %', 31)


def compact_effects(c):
    c.add('<rect width="570" height="177" fill="%s"/>' % CONTENT)
    c.image('orvelund/bg', 0, 0, 570, 177)
    c.image('preset_bg_upper-right', 570 - 288, 0)
    preset_bar(c, 285, 0, 'Glass Bells')
    tabs(c, 2)
    c.nine('scale9_panel', 329, 29, 118, 149, corner=8)
    caption_above(c, 329 + 13.5, 29, 0, 'LP FILTER', 24, 15, 600, 'start')
    knob(c, 'S', 344, 62, 0.6, caption='FREQ')
    knob(c, 'XS', 400, 118, 0.4, 'marks_range', caption='RESO')
    checkbox(c, 360, 132, 'off', 'VEL MOD', 'below', 7)
    c.nine('scale9_panel', 9, 29, 222, 149, corner=8)
    caption_above(c, 9 + 13.5, 29, 0, 'DELAY', 24, 15, 600, 'start')
    knob(c, 'S', 24, 101, 0.33, caption='BPM', tempo='120')
    c.image('radio_notepicker_1-4_off', 76, 113, 24, 24)
    checkbox(c, 40, 61, 'off', 'SYNC', 'below', 0)
    knob(c, 'S', 112, 101, 0.5, caption='FEEDBACK')
    knob(c, 'XS', 100, 45, 0.2, 'shadow', caption='HP')
    knob(c, 'XS', 140, 45, 0.7, 'shadow', caption='LP')
    knob(c, 'S', 168, 101, 0.45, caption='MIX')
    knob(c, 'S', 256, 103, 0.25, caption='CHORUS')
    knob(c, 'M', 472, 83, 0.7, caption='OUTPUT')
    checkbox(c, 496, 59, 'on', 'VEL MOD', 'above', -5)
    meters(c, 552, 36, -20)
    note_popup(c, 99, 105, True, 2)


def compact_carrier(c):
    c.add('<rect width="570" height="177" fill="%s"/>' % CONTENT)
    c.image('orvelund/bg', 0, 0, 570, 177)
    c.image('preset_bg_upper-right', 570 - 288, 0)
    preset_bar(c, 285, 0, 'Init')
    tabs(c, 0)
    xy_pad(c, 9, 29, 262, 149, 0.5, 0.5)
    caption_above(c, 9 + 13.5, 29, 0, 'CARRIER', 24, 15, 600, 'start')
    adsr(c, 335, 49, 214, 129, active=0)
    caption_above(c, 335 + 13.5, 49, 0, 'ADSR', 24, 15, 600, 'start')
    checkbox(c, 526, 38, 'off', 'VEL MOD', 'left')
    fader(c, 280, 45, 32, 94, 0.9, 'FEEDBACK', above=True)
    checkbox(c, 288, 140, 'on', 'VEL MOD', 'below', 2)
    meters(c, 552, 36, -2)
    tooltip(c, 280 + 16 - 20, 45 + 4, '72 %', 29)


def tabs(c, selected):
    x = 16
    for i, (name, w) in enumerate((('carrier', 68), ('mod', 84), ('fx-master', 84))):
        state = 'active' if i == selected else 'mousedown' if i == (selected + 1) % 3 else 'default'
        c.image('orvelund/tabbar_%s_%s' % (name, state), x, 6, w, 20)
        x += w + 5


def browser(c):
    W, H = 322, 325
    # Over the editor, dimmed.
    c.add('<rect width="%g" height="%g" fill="%s"/>' % (W + 40, H + 40, CONTENT))
    c.add('<rect width="%g" height="%g" fill="#000000" fill-opacity="0.6"/>' % (W + 40, H + 40))
    c.add('<g transform="translate(20 20)">')
    f = 'browser'
    c.image('frame_top_left', 0, 0, 16, 16, folder=f)
    c.image('frame_top', 16, 0, W - 32, 16, folder=f)
    c.image('frame_top_right', W - 16, 0, 16, 16, folder=f)
    c.image('frame_left', 0, 16, 16, H - 32, folder=f)
    c.image('frame_centre', 16, 16, W - 32, H - 32, folder=f)
    c.image('frame_right', W - 16, 16, 16, H - 32, folder=f)
    c.image('frame_bottom_left', 0, H - 16, 16, 16, folder=f)
    c.image('frame_bottom', 16, H - 16, W - 32, 16, folder=f)
    c.image('frame_bottom_right', W - 16, H - 16, 16, 16, folder=f)
    c.add('<rect x="12" y="12" width="%g" height="36" rx="2" fill="#141414"/>' % (W - 24))
    c.image('caption_category', 19, 60, 41, 7, folder=f)
    c.image('caption_preset', 152, 60, 30, 7, folder=f)
    c.add('<rect x="19" y="72" width="120" height="200" rx="2" fill="#2b2b2b"/>')
    c.add('<rect x="148" y="72" width="155" height="200" rx="2" fill="#2b2b2b"/>')
    for i, s in enumerate(['Factory', 'Bass', 'Keys', 'Pads', 'User']):
        if i == 2:
            c.add('<rect x="19" y="%g" width="120" height="24" fill="#555555"/>' % (72 + 24 * i))
        c.text(24, 72 + 24 * i + 12 + 3.5, s, 13, 600, fill='#ffffff')
    for i, s in enumerate(['Glass Bells', 'Tine Piano', 'Soft Clav', 'Night Organ']):
        if i == 0:
            c.add('<rect x="148" y="%g" width="155" height="24" fill="#555555"/>' % (72 + 24 * i))
        c.text(153, 72 + 24 * i + 12 + 3.5, s, 13, 600, fill='#ffffff')
        c.image('trash_pressed' if i == 2 else 'trash_normal', 148 + 155 - 20 + 1, 72 + 24 * i + 3,
                18, 18, folder=f)
    y = H - 44
    x0 = 22
    c.image('row_save_disabled', x0, y, 53, 24, folder=f)
    c.image('row_save_as_normal', x0 + 61, y, 72, 24, folder=f)
    c.image('row_load_pressed', x0 + 277 - 68 - 8 - 60, y, 60, 24, folder=f)
    c.image('row_export_normal', x0 + 277 - 68, y, 68, 24, folder=f)
    c.add('</g>')


def save_as(c):
    W, H = 322, 150
    c.add('<rect width="%g" height="%g" fill="%s"/>' % (W, H, PANEL))
    c.add('<rect width="%g" height="%g" fill="#000000" fill-opacity="0.667"/>' % (W, H))
    x0, y0 = W / 2 - 100, H / 2 - 9.6
    c.add('<rect x="%g" y="%g" width="214" height="78" rx="4" fill="#333333"/>'
          % (W / 2 - 107, H / 2 - 28))
    c.add('<rect x="%g" y="%g" width="200" height="24" rx="4" fill="#eeeeee"/>' % (x0, y0))
    c.text(x0 + 4, y0 + 12 + 5, 'Glass Bells 2', 18, fill='#3d3d3d')
    c.image('caption_preset_name', x0, y0 - 11, 53, 7, folder='browser')
    c.image('dialog_cancel_normal', int(x0 + 200 - 48 - 56 - 8), int(y0 + 29), 48, 24,
            folder='browser')
    c.image('dialog_save_normal', int(x0 + 200 - 56), int(y0 + 29), 56, 24, folder='browser')
