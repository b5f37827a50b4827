#!/usr/bin/env python3
"""Draws the level-selection icons (content/assets/ui/*.png) from code, so they can be made
again or changed without an image editor: an open level's picture and the lock shown on
every locked level. Standard library only; the same files every run."""
import math
import struct
import zlib
from pathlib import Path

SIZE = 128
OUT = Path(__file__).resolve().parent.parent / "content" / "assets" / "ui"


def png(path, pixels):
    """Writes rows of (r, g, b, a) tuples as an 8-bit RGBA PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def open_level():
    """Green hills under a sky, a road winding to a mill on the horizon."""
    sky_top, sky_low = (90, 150, 220, 255), (190, 220, 245, 255)
    grass_far, grass_near = (110, 170, 80, 255), (60, 120, 45, 255)
    road = (200, 170, 110, 255)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            horizon = 52 + 6 * math.sin(x / 17.0)
            if y < horizon:
                px = mix(sky_top, sky_low, y / horizon)
            else:
                px = mix(grass_far, grass_near, (y - horizon) / (SIZE - horizon))
                centre = SIZE / 2 + 22 * math.sin((y - horizon) / 14.0)
                half = 2 + (y - horizon) * 0.22
                if abs(x - centre) < half:
                    px = road
            # the mill: a tower and its sails against the sky
            if 84 <= x <= 94 and 30 <= y <= horizon:
                px = (235, 230, 220, 255)
            dx, dy = x - 89, y - 30
            if (abs(dx - dy) < 2 or abs(dx + dy) < 2) and abs(dx) < 14:
                px = (120, 80, 50, 255)
            row.append(px)
        rows.append(row)
    return rows


def locked_level():
    """A padlock on slate grey."""
    back, lock, shackle = (55, 60, 70, 255), (200, 170, 60, 255), (170, 170, 180, 255)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px = mix(back, (35, 38, 45, 255), y / SIZE)
            ring = math.hypot(x - 64, y - 58)
            if 18 <= ring <= 26 and y <= 60:
                px = shackle
            if 36 <= x <= 92 and 58 <= y <= 104:
                px = lock
                if math.hypot(x - 64, y - 76) < 6 or (61 <= x <= 67 and 76 <= y <= 92):
                    px = (60, 45, 20, 255)
            row.append(px)
        rows.append(row)
    return rows


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    png(OUT / "level_1.png", open_level())
    png(OUT / "level_locked.png", locked_level())
    print("wrote", OUT / "level_1.png", OUT / "level_locked.png")
