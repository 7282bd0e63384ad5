#!/usr/bin/python3
"""Checks a render of the skin against what the editor and the preset browser expect of it.

    /usr/bin/python3 skin/check-rendered.py RENDERED_DIR

RENDERED_DIR is an OUT_DIR of skin/render.sh. Exits non-zero and names every image that fails.
What is checked is what breaks on screen when it is wrong: an entry missing, misnamed or of the
wrong size; stretched rows of a frame that are not plain; a knob front that wobbles as it turns;
art that spills into the parts the code clips off; frame pieces that do not meet."""

import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngread import read_png  # noqa: E402


def sizes(names, w, h):
    return {n: (w, h) for n in names}


def states(base, suffixes):
    return ['%s_%s' % (base, s) for s in suffixes]


ARCHIVE = {}
ARCHIVE.update(sizes(['orvelund/bg'], 2048, 670))
ARCHIVE.update(sizes(['orvelund/title'], 400, 64))
ARCHIVE.update(sizes(['orvelund/feedback_arrows'], 160, 208))
ARCHIVE.update(sizes(states('orvelund/tabbar_carrier', ['active', 'default', 'mousedown']), 124, 40))
ARCHIVE.update(sizes(states('orvelund/tabbar_mod', ['active', 'default', 'mousedown']), 156, 40))
ARCHIVE.update(sizes(states('orvelund/tabbar_fx-master', ['active', 'default', 'mousedown']),
                     160, 40))
ARCHIVE.update(sizes(['preset_bg_upper-right', 'preset_bg_lower-right'], 576, 64))
for side in ('left', 'right'):
    ARCHIVE.update(sizes(states('btn_presets_' + side, ['default', 'mousedown', 'disabled']), 80, 80))
ARCHIVE.update({'scale9_panel': (48, 48), 'scale9_tooltip_box': (24, 24),
                'scale9_tooltip_arrow': (24, 16), 'scale9_notepopup_box': (48, 40),
                'scale9_notepopup_arrow': (16, 52)})
KNOB_PIECES = ['marks_grid', 'marks_range-top-grid', 'marks_range-top', 'marks_range', 'marks_top']
for size, front, marks, shadow in (('XS', 64, 80, 72), ('S', 96, 112, 112), ('M', 128, 144, 144),
                                   ('L', 160, 176, 176)):
    ARCHIVE['knob_%s_front' % size] = (front, front)
    ARCHIVE.update(sizes(['knob_%s_%s' % (size, p) for p in KNOB_PIECES], marks, marks))
    ARCHIVE['knob_%s_shadow' % size] = (shadow, shadow)
ARCHIVE.update({'fader_handle_vertical': (76, 36), 'fader_handle_horizontal': (36, 76)})
ARCHIVE.update(sizes(states('checkbox', ['on', 'off', 'mousedown']), 32, 32))
for name in ('05', '1', '2', '3', '4'):
    ARCHIVE.update(sizes(states('radio_value_' + name, ['on', 'off', 'mousedown']), 48, 44))
for name in ('1-2', '1-4d', '1-4', '1-8d', '1-8', '1-16'):
    ARCHIVE.update(sizes(states('radio_notepicker_' + name, ['on', 'off', 'mousedown']), 48, 48))
ARCHIVE.update(sizes(['xy_active', 'xy_default'], 40, 40))
ARCHIVE.update(sizes(['adsr_handle_default', 'adsr_handle_active'], 28, 28))
ARCHIVE.update(sizes(['led_green', 'led_yellow', 'led_red', 'led_off'], 8, 8))

BROWSER = {}
BROWSER.update(sizes(['dialog_delete_normal', 'dialog_delete_pressed', 'dialog_cancel_normal',
                      'dialog_cancel_pressed'], 96, 48))
BROWSER.update(sizes(['dialog_save_normal', 'dialog_save_pressed', 'dialog_save_disabled',
                      'dialog_overwrite_normal', 'dialog_overwrite_pressed'], 112, 48))
BROWSER.update(sizes(['row_save_as_normal', 'row_save_as_pressed'], 144, 48))
BROWSER.update(sizes(['row_save_normal', 'row_save_pressed', 'row_save_disabled'], 106, 48))
BROWSER.update(sizes(['row_load_normal', 'row_load_pressed'], 120, 48))
BROWSER.update(sizes(['row_export_normal', 'row_export_pressed'], 136, 48))
BROWSER.update(sizes(['trash_normal', 'trash_pressed'], 36, 36))
BROWSER.update({'caption_preset_name': (106, 14), 'caption_category': (82, 14),
                'caption_preset': (60, 14)})
BROWSER.update(sizes(['frame_' + p for p in ('top', 'left', 'bottom', 'right', 'top_left',
                                             'top_right', 'bottom_left', 'bottom_right',
                                             'centre')], 32, 32))

# The colours the code paints around the images: the editor's content fill and the browser
# frame's. Stated here, not taken from style.py, because the check is that the art agrees with the
# code, and a palette edit alone must not move what it is checked against.
CONTENT = (0xd3, 0xe6, 0xf2)
PANEL = (0x20, 0x20, 0x20, 255)


class Checker:
    def __init__(self, root):
        self.root = root
        self.failures = []
        self.cache = {}

    def fail(self, name, message):
        self.failures.append('%s: %s' % (name, message))

    def png(self, folder, name):
        key = (folder, name)
        if key not in self.cache:
            self.cache[key] = read_png(os.path.join(self.root, folder, name + '.png'))
        return self.cache[key]

    def entries(self, folder, expected):
        base = os.path.join(self.root, folder)
        found = set()
        for parent, _, files in os.walk(base):
            for f in files:
                found.add(os.path.relpath(os.path.join(parent, f), base).replace(os.sep, '/'))
        for name in sorted(set(n + '.png' for n in expected) - found):
            self.fail(folder + '/' + name, 'missing')
        for name in sorted(found - set(n + '.png' for n in expected)):
            self.fail(folder + '/' + name, 'not an image the program asks for')
        for name, (w, h) in sorted(expected.items()):
            f = os.path.join(base, name + '.png')
            if not os.path.exists(f):
                continue
            with open(f, 'rb') as handle:
                got = struct.unpack('>II', handle.read(24)[16:24])
            if got != (w, h):
                self.fail(name, 'is %dx%d px, expected %dx%d' % (got + (w, h)))

    def close(self, a, b, tolerance=2):
        """Pixels alike as they would be composited: colours weighed by their alpha, so the
        colour of a nearly transparent pixel does not count for more than it shows."""
        pa = [c * a[3] / 255 for c in a[:3]] + [a[3]]
        pb = [c * b[3] / 255 for c in b[:3]] + [b[3]]
        return all(abs(x - y) <= tolerance for x, y in zip(pa, pb))

    def stretched_rows_plain(self, name):
        """The scale-9 cutter stretches rows H/2-2..H/2 and columns W/2-1..W/2."""
        p = self.png('archive', name)
        hw, hh = p.width // 2, p.height // 2
        for x in range(p.width):
            column = [p.pixel(x, y) for y in (hh - 2, hh - 1, hh)]
            if not all(self.close(column[0], c) for c in column):
                return self.fail(name, 'rows %d..%d differ at column %d' % (hh - 2, hh, x))
        for y in range(p.height):
            if not self.close(p.pixel(hw - 1, y), p.pixel(hw, y)):
                return self.fail(name, 'columns %d and %d differ at row %d' % (hw - 1, hw, y))

    def light_opaque_centre(self, name):
        p = self.png('archive', name)
        r, g, b, a = p.pixel(p.width // 2, p.height // 2)
        if a != 255 or sum((r, g, b)) <= sum(CONTENT) + 30:
            self.fail(name, 'centre (the fill colour) should be opaque and clearly lighter than '
                            'the content, got %s' % ((r, g, b, a),))

    def ink_inside(self, folder, name, box, threshold=8):
        """No pixel above the alpha threshold outside box (x0, y0, x1, y1)."""
        p = self.png(folder, name)
        x0, y0, x1, y1 = box
        for y in range(p.height):
            for x in range(p.width):
                if not (x0 <= x < x1 and y0 <= y < y1) and p.alpha(x, y) > threshold:
                    return self.fail(name, 'art at (%d, %d) lies outside %s' % (x, y, box))

    def knob_front_turns_cleanly(self, name):
        """Fronts rotate about their centre: mirror-symmetric (the pointer is at 12 o'clock), and
        away from the pointer the same under a quarter turn, so nothing wobbles as they turn.
        The tolerance allows for anti-aliasing, which is not exactly symmetric; art half a pixel
        off centre differs by far more at its edges."""
        p = self.png('archive', name)
        n = p.width
        for y in range(n):
            for x in range(n // 2):
                if not self.close(p.pixel(x, y), p.pixel(n - 1 - x, y), 24):
                    return self.fail(name, 'not symmetric about the vertical axis at (%d, %d)'
                                     % (x, y))
        # The lower half turned a quarter clockwise lands in the left half; rows close to the
        # middle are left out, as they would land on the pointer's column.
        for y in range(n // 2 + n // 16, n):
            for x in range(n):
                a = p.pixel(x, y)
                b = p.pixel(n - 1 - y, x)
                if not self.close(a, b, 24):
                    return self.fail(name, 'not round: (%d, %d) differs from its quarter turn'
                                     % (x, y))
        for corner in ((0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1)):
            if p.alpha(*corner) != 0:
                return self.fail(name, 'corners must be transparent, so the square never shows')

    def frame_seams(self):
        """Frame pieces meet edge to edge: a corner's last column or row continues its edge."""
        pairs = [  # (piece, its edge, neighbour, the neighbour's edge that touches it)
            ('frame_top_left', 'right', 'frame_top', 'left'),
            ('frame_top', 'right', 'frame_top_right', 'left'),
            ('frame_top_left', 'bottom', 'frame_left', 'top'),
            ('frame_left', 'bottom', 'frame_bottom_left', 'top'),
            ('frame_bottom_left', 'right', 'frame_bottom', 'left'),
            ('frame_bottom', 'right', 'frame_bottom_right', 'left'),
            ('frame_top_right', 'bottom', 'frame_right', 'top'),
            ('frame_right', 'bottom', 'frame_bottom_right', 'top'),
        ]

        def line(p, edge):
            last = p.width - 1
            return {'left': [p.pixel(0, y) for y in range(p.height)],
                    'right': [p.pixel(last, y) for y in range(p.height)],
                    'top': [p.pixel(x, 0) for x in range(p.width)],
                    'bottom': [p.pixel(x, last) for x in range(p.width)]}[edge]

        for a, ea, b, eb in pairs:
            la, lb = line(self.png('browser', a), ea), line(self.png('browser', b), eb)
            for i, (pa, pb) in enumerate(zip(la, lb)):
                if not self.close(pa, pb, 6):
                    self.fail(a, 'does not meet %s at pixel %d of the seam: %s vs %s'
                              % (b, i, pa, pb))
                    break
        for name, inside in (('frame_top', (0, 24)), ('frame_left', (24, 0)),
                             ('frame_bottom', (0, 7)), ('frame_right', (7, 0)),
                             ('frame_top_left', (31, 31)), ('frame_bottom_right', (0, 0)),
                             ('frame_centre', (16, 16))):
            if self.png('browser', name).pixel(*inside) != PANEL:
                self.fail(name, 'the panel part should be solid 0x202020')
        for name in ('frame_top', 'frame_left', 'frame_top_left'):
            if self.png('browser', name).alpha(0, 0) > 8:
                self.fail(name, 'the shadow should have faded out at the outer edge')

    def run(self):
        self.entries('archive', ARCHIVE)
        self.entries('browser', BROWSER)
        if self.failures:
            return  # the checks below assume every image is there

        for name in ('scale9_panel', 'scale9_tooltip_box', 'scale9_notepopup_box'):
            self.stretched_rows_plain(name)
            self.light_opaque_centre(name)
        panel = self.png('archive', 'scale9_panel')
        if any(panel.alpha(x, 47) == 255 for x in range(48)) or \
                any(panel.alpha(x, 46) == 255 for x in range(48)):
            self.fail('scale9_panel', 'the bottom two rows must be soft: the compact layout '
                                      'clips them')

        for size in ('S', 'M', 'L'):
            self.knob_front_turns_cleanly('knob_%s_front' % size)

        # Parts the code clips or overlaps: keep the art out of them.
        self.ink_inside('archive', 'fader_handle_vertical', (8, 6, 68, 30), threshold=120)
        self.ink_inside('archive', 'fader_handle_horizontal', (6, 8, 30, 68), threshold=120)
        for side in ('left', 'right'):
            for state in ('default', 'mousedown', 'disabled'):
                self.ink_inside('archive', 'btn_presets_%s_%s' % (side, state), (8, 8, 72, 72))
        self.ink_inside('archive', 'scale9_tooltip_arrow', (0, 0, 24, 12))
        self.ink_inside('archive', 'orvelund/title', (0, 20, 400 - 20, 64))
        for colour in ('green', 'yellow', 'red', 'off'):
            self.ink_inside('archive', 'led_' + colour, (1, 1, 7, 7), threshold=0)
        for name, (w, h) in BROWSER.items():
            if name.startswith('caption_'):
                self.ink_inside('browser', name, (0, 0, w - 1, h))

        self.frame_seams()

        # Every state of a button must read differently.
        for group in sorted(set(n.rsplit('_', 1)[0] for n in ARCHIVE if n.endswith('_mousedown'))):
            images = {}
            for n in ARCHIVE:
                if n.rsplit('_', 1)[0] == group:
                    with open(os.path.join(self.root, 'archive', n + '.png'), 'rb') as f:
                        images.setdefault(f.read(), []).append(n)
            for same in images.values():
                if len(same) > 1:
                    self.fail(group, 'states look identical: %s' % ', '.join(sorted(same)))


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check-rendered.py RENDERED_DIR')
    checker = Checker(sys.argv[1])
    checker.run()
    for f in checker.failures:
        print('FAIL ' + f)
    print('%d passed, %d failed' % (0 if checker.failures else 1, 1 if checker.failures else 0))
    sys.exit(1 if checker.failures else 0)


if __name__ == '__main__':
    main()
