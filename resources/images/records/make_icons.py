#!/usr/bin/env python3
"""Draws the 16x16 icons of the paddock activity diary: one tile per activity image number (the tile's colour
tells the kind, its letters name it), the applied mark and convert glyph of the plan/recommendation list, and the
filter glyph. Run it in this folder to write the PNG files; they are kept in the repository."""
import struct
import zlib

FONT = {  # 3x5 pixel letters
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'E': ["111", "100", "110", "100", "111"], 'F': ["111", "100", "110", "100", "100"],
    'H': ["101", "101", "111", "101", "101"], 'I': ["111", "010", "010", "010", "111"],
    'L': ["100", "100", "100", "100", "111"], 'M': ["101", "111", "111", "101", "101"],
    'O': ["010", "101", "101", "101", "010"], 'P': ["110", "101", "110", "100", "100"],
    'R': ["110", "101", "110", "101", "101"], 'S': ["011", "100", "010", "001", "110"],
    'T': ["111", "010", "010", "010", "010"], 'U': ["101", "101", "101", "101", "111"],
    'W': ["101", "101", "111", "111", "101"], 'Y': ["101", "101", "010", "010", "010"],
    'X': ["101", "101", "010", "101", "101"], 'G': ["011", "100", "101", "101", "011"], 'N': ["101", "111", "111", "111", "101"],
}

# Image number (1-based) -> letters and tile colour.
ACTIVITIES = {
    1: ("CH", (40, 120, 200)),    # chemical
    2: ("OB", (120, 90, 160)),    # crop observation
    3: ("RE", (150, 150, 150)),   # spare
    4: ("SO", (60, 150, 60)),     # sowing
    5: ("FE", (170, 110, 40)),    # fertiliser
    6: ("FO", (110, 140, 40)),    # fodder
    7: ("HA", (200, 160, 20)),    # harvest
    8: ("IR", (30, 150, 190)),    # irrigation
    9: ("HY", (180, 170, 60)),    # hay
    10: ("ST", (200, 180, 100)),  # straw
    11: ("SU", (120, 120, 120)),  # sundries
    12: ("MA", (90, 90, 140)),    # machinery
    13: ("LA", (160, 80, 80)),    # manual work
    14: ("WE", (80, 140, 80)),    # weeds, pasture
    15: ("PE", (190, 60, 60)),    # pests
    16: ("YE", (210, 140, 40)),   # yield estimate
    17: ("EX", (150, 150, 150)),  # spare
    18: ("DI", (150, 60, 120)),   # disease assessment
    19: ("SD", (60, 110, 170)),   # seed dressing
    20: ("CT", (100, 100, 100)),  # contaminants
}


def png(path, pixels):
    raw = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def blank():
    return [[(0, 0, 0, 0) for _ in range(16)] for _ in range(16)]


def tile(letters, colour):
    px = blank()
    dark = tuple(max(0, c - 60) for c in colour)
    for y in range(1, 15):
        for x in range(1, 15):
            corner = (x in (1, 14)) and (y in (1, 14))
            if not corner:
                edge = x in (1, 14) or y in (1, 14)
                px[y][x] = (*(dark if edge else colour), 255)
    x0 = 8 - (len(letters) * 4 - 1) // 2
    for i, ch in enumerate(letters):
        for dy, line in enumerate(FONT[ch]):
            for dx, bit in enumerate(line):
                if bit == '1':
                    px[5 + dy][x0 + i * 4 + dx] = (255, 255, 255, 255)
    return px


def tick():
    px = blank()
    pts = [(3, 8), (4, 9), (5, 10), (6, 11), (7, 10), (8, 9), (9, 8), (10, 7), (11, 6), (12, 5), (13, 4)]
    for x, y in pts:
        for dy in (0, 1):
            px[y + dy][x] = (0, 140, 0, 255)
    return px


def convert():
    px = blank()
    for y in range(6, 10):
        for x in range(2, 10):
            px[y][x] = (200, 40, 40, 255)
    for i in range(6):
        for y in range(8 - (6 - i), 8 + (6 - i)):
            px[y][9 + i] = (200, 40, 40, 255)
    return px


def funnel():
    px = blank()
    for y in range(2, 9):
        for x in range(1 + (y - 2), 15 - (y - 2)):
            px[y][x] = (30, 90, 180, 255)
    for y in range(9, 15):
        for x in range(7, 9):
            px[y][x] = (30, 90, 180, 255)
    return px


if __name__ == '__main__':
    for number, (letters, colour) in ACTIVITIES.items():
        png('activity_%02d.png' % (number - 1), tile(letters, colour))
    png('pabr_00.png', convert())
    png('pabr_01.png', tick())
    png('filter_00.png', funnel())
