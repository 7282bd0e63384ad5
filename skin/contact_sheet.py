#!/usr/bin/python3
"""Lays the rendered skin out on one sheet, as SVG for rsvg-convert to render.

    /usr/bin/python3 skin/contact_sheet.py RENDERED_DIR SCALE OUT_SVG

SCALE 1 shows every image at its on-screen size (half its pixels), SCALE 2 at its full pixel
size, as a HiDPI screen shows it. The archive images sit on the editor's content colour, the
preset browser's on its dark panel colour, each with its name under it. OUT_SVG must lie in
RENDERED_DIR: the renderer only lets an SVG load images from its own folder and below.
"""

import os
import struct
import sys

import mockup
from style import BROWSER_CAPTION, CONTENT, INK, PANEL

WINDOW = '#2a2a2a'

# Sections of the archive, in the order a reader meets them in the editor. An entry is either a
# whole name or a prefix; the first section that matches an image takes it.
SECTIONS = [
    ('Product art', ['orvelund/title', 'orvelund/feedback_arrows']),
    ('Tabs (compact layout)', ['orvelund/tabbar_']),
    ('Preset bar', ['preset_bg_', 'btn_presets_']),
    ('Plates and pop-ups', ['scale9_']),
    ('Knobs XS', ['knob_XS_']),
    ('Knobs S', ['knob_S_']),
    ('Knobs M', ['knob_M_']),
    ('Knobs L', ['knob_L_']),
    ('Faders, check box, handles, LEDs', ['fader_', 'checkbox_', 'xy_', 'adsr_', 'led_']),
    ('Ratio buttons', ['radio_value_']),
    ('Note values', ['radio_notepicker_']),
    ('Background (stretched over the whole editor)', ['orvelund/bg']),
]


def png_size(file_name):
    with open(file_name, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit('%s is not a PNG' % file_name)
    return struct.unpack('>II', head[16:24])


def list_pngs(root):
    out = []
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith('.png'):
                full = os.path.join(folder, name)
                out.append(os.path.relpath(full, root).replace(os.sep, '/'))
    return sorted(out)


def esc(s):
    return s.replace('&', '&amp;').replace('<', '&lt;')


class Sheet:
    def __init__(self, rendered, scale, width):
        self.rendered = rendered
        self.scale = scale
        self.width = width
        self.margin = 12 * scale
        self.label_size = 7.5 * scale if scale > 1 else 8
        self.items = []
        self.y = self.margin

    def heading(self, s, colour):
        size = 12 * self.scale if self.scale > 1 else 12
        self.y += size
        self.items.append('<text x="%g" y="%g" font-family="Overpass" font-weight="600" '
                          'font-size="%g" fill="%s">%s</text>' % (self.margin, self.y, size, colour,
                                                                  esc(s)))
        self.y += 8 * self.scale

    def images(self, folder, names, label_colour, scale_label=None):
        x = self.margin
        row_h = 0
        gap = 10 * self.scale
        char_w = self.label_size * 0.56
        for name in names:
            w, h = png_size(os.path.join(self.rendered, folder, name))
            dw, dh = w * self.scale / 2, h * self.scale / 2
            label = name[:-4]
            cell_w = max(dw, len(label) * char_w)
            if x > self.margin and x + cell_w > self.width - self.margin:
                x = self.margin
                self.y += row_h + gap
                row_h = 0
            # A hairline box shows each image's full extent, transparent margins included.
            self.items.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" '
                              'stroke="%s" stroke-opacity="0.25" stroke-width="0.5" '
                              'stroke-dasharray="2 2"/>' % (x - 0.25, self.y - 0.25, dw + 0.5,
                                                            dh + 0.5, label_colour))
            self.items.append('<image x="%g" y="%g" width="%g" height="%g" href="%s/%s"/>'
                              % (x, self.y, dw, dh, folder, esc(name)))
            self.items.append('<text x="%g" y="%g" font-family="Overpass" font-size="%g" '
                              'fill="%s">%s</text>' % (x, self.y + dh + self.label_size + 2,
                                                       self.label_size, label_colour, esc(label)))
            x += cell_w + gap
            row_h = max(row_h, dh + self.label_size + 6)
        self.y += row_h + gap * 1.5

    def mockups(self, parts, label_colour):
        """Mock-ups side by side: (title, draw function, width, height) in editor units."""
        x = self.margin
        row_h = 0
        gap = 14 * self.scale
        for title, draw, w, h in parts:
            dw, dh = w * self.scale, h * self.scale
            if x > self.margin and x + dw > self.width - self.margin:
                x = self.margin
                self.y += row_h + gap
                row_h = 0
            canvas = mockup.Canvas()
            canvas.sizes = self.sizes
            draw(canvas)
            self.items.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="0 0 %g %g" '
                              'overflow="hidden">' % (x, self.y, dw, dh, w, h))
            self.items += canvas.items
            self.items.append('</svg>')
            self.items.append('<text x="%g" y="%g" font-family="Overpass" font-size="%g" '
                              'fill="%s">%s</text>' % (x, self.y + dh + self.label_size + 2,
                                                       self.label_size, label_colour, esc(title)))
            x += dw + gap
            row_h = max(row_h, dh + self.label_size + 6)
        self.y += row_h + gap

    def band(self, colour, start):
        self.items.insert(start, '<rect x="0" y="%g" width="%g" height="%g" fill="%s"/>'
                          % (self.bands_y, self.width, self.y - self.bands_y, colour))

    def begin_band(self):
        self.bands_y = self.y - self.margin / 2
        return len(self.items)


def main():
    if len(sys.argv) != 4:
        raise SystemExit('usage: contact_sheet.py RENDERED_DIR SCALE OUT_SVG')
    rendered, scale, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    archive = list_pngs(os.path.join(rendered, 'archive'))
    browser = list_pngs(os.path.join(rendered, 'browser'))
    if not archive or not browser:
        raise SystemExit('%s holds no rendered skin' % rendered)

    sheet = Sheet(rendered, scale, 1200 * scale)
    sheet.sizes = {}
    for folder, names in (('archive', archive), ('browser', browser)):
        for n in names:
            sheet.sizes[(folder, n[:-4])] = png_size(os.path.join(rendered, folder, n))

    start = sheet.begin_band()
    sheet.heading('In use: mock-ups of the editor built from these images', INK)
    sheet.mockups([('Full layout', mockup.full_layout, 1024, 335),
                   ('Compact layout, carrier page', mockup.compact_carrier, 570, 177),
                   ('Compact layout, effects page with the note pop-up open',
                    mockup.compact_effects, 570, 177)], INK)
    sheet.band(CONTENT, start)
    sheet.y += sheet.margin
    start = sheet.begin_band()
    sheet.heading('In use: the preset browser', '#d0d0d0')
    sheet.mockups([('Browser panel', mockup.browser, 362, 365),
                   ('Save-as box', mockup.save_as, 322, 150)], BROWSER_CAPTION)
    sheet.band(PANEL, start)
    sheet.y += sheet.margin

    start = sheet.begin_band()
    sheet.heading('Orvelund skin: asset archive, %d images, shown at %d px per unit'
                  % (len(archive), scale), INK)
    taken = set()
    for title, keys in SECTIONS:
        names = [n for n in archive if n not in taken and any(
            n == k + '.png' or (k.endswith('_') and n.startswith(k)) for k in keys)]
        if not names:
            continue
        taken.update(names)
        sheet.heading(title, INK)
        sheet.images('archive', names, INK)
    rest = [n for n in archive if n not in taken]
    if rest:
        sheet.heading('Other', INK)
        sheet.images('archive', rest, INK)
    sheet.band(CONTENT, start)

    sheet.y += sheet.margin
    start = sheet.begin_band()
    sheet.heading('Preset browser: %d embedded images' % len(browser), '#d0d0d0')
    sheet.images('browser', browser, BROWSER_CAPTION)
    sheet.band(PANEL, start)

    height = sheet.y + sheet.margin / 2
    with open(out, 'w', encoding='utf-8') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n'
                % (sheet.width, height))
        f.write('<rect width="100%%" height="100%%" fill="%s"/>\n' % WINDOW)
        f.write('\n'.join(sheet.items))
        f.write('\n</svg>\n')


if __name__ == '__main__':
    main()
