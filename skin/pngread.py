"""A small PNG reader for checking the rendered skin: 8-bit RGB or RGBA, not interlaced, which is
what rsvg-convert writes. Standard library only."""

import struct
import zlib


class Png:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # rows[y][x] = (r, g, b, a), straight (not premultiplied) alpha

    def pixel(self, x, y):
        return self.rows[y][x]

    def alpha(self, x, y):
        return self.rows[y][x][3]

    def ink_box(self, threshold=8):
        """(x0, y0, x1, y1) of the pixels whose alpha exceeds threshold, x1 and y1 exclusive;
        None for an image with no such pixel."""
        xs, ys = [], []
        for y, row in enumerate(self.rows):
            for x, p in enumerate(row):
                if p[3] > threshold:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(file_name):
    with open(file_name, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s is not a PNG' % file_name)
    pos = 8
    idat = b''
    width = height = None
    channels = None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError('%s: only 8-bit RGB/RGBA without interlacing is read' % file_name)
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            upper_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + ((left + up) >> 1)) & 255
            elif kind == 4:
                line[x] = (line[x] + _paeth(left, up, upper_left)) & 255
        previous = line
        if channels == 4:
            rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        else:
            rows.append([tuple(line[x:x + 3]) + (255,) for x in range(0, stride, 3)])
    return Png(width, height, rows)
