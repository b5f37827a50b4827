#!/usr/bin/env python3
"""Draws the level-selection icons (content/assets/ui/*.png) from code, so they can be made
again or changed without an image editor: one picture per level of the selection screen,
each showing that level's errand (level_1.png to level_8.png), and the lock shown on every
locked level. Standard library only; the same files every run.

    tools/make_icons.py            writes them
    tools/make_icons.py --check    writes nothing; exits 1 when a file would change"""
import math
import sys
from pathlib import Path

from png_images import mix, write_images

SIZE = 128
OUT = Path(__file__).resolve().parent.parent / "content" / "assets" / "ui"


class Canvas:
    """A square picture painted shape by shape, later shapes over earlier ones."""

    def __init__(self, size=SIZE):
        self.size = size
        self.rows = [[(0, 0, 0, 255)] * size for _ in range(size)]

    def paint(self, inside, colour):
        """Sets every pixel (x, y) for which inside(x, y) holds; colour may be a function."""
        for y in range(self.size):
            row = self.rows[y]
            for x in range(self.size):
                if inside(x, y):
                    row[x] = colour(x, y) if callable(colour) else colour

    def gradient(self, top, bottom, y0=0, y1=SIZE):
        self.paint(lambda x, y: y0 <= y < y1, lambda x, y: mix(top, bottom, (y - y0) / max(1, y1 - y0)))

    def rect(self, x0, y0, x1, y1, colour):
        self.paint(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)

    def disc(self, cx, cy, r, colour):
        self.paint(lambda x, y: math.hypot(x - cx, y - cy) <= r, colour)

    def ring(self, cx, cy, r0, r1, colour):
        self.paint(lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1, colour)

    def line(self, ax, ay, bx, by, width, colour):
        def near(x, y):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2
        self.paint(near, colour)

    def triangle(self, a, b, c, colour):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s = (side(a, b, x, y), side(b, c, x, y), side(c, a, x, y))
            return all(v >= 0 for v in s) or all(v <= 0 for v in s)
        self.paint(inside, colour)


SKY_TOP, SKY_LOW = (90, 150, 220, 255), (190, 220, 245, 255)
GRASS_FAR, GRASS_NEAR = (110, 170, 80, 255), (60, 120, 45, 255)
STONE, DARK_STONE = (165, 160, 150, 255), (110, 105, 100, 255)
WHITE, RED, WOOD = (240, 238, 230, 255), (200, 45, 40, 255), (130, 90, 55, 255)


def countryside(c, horizon=64):
    c.gradient(SKY_TOP, SKY_LOW, 0, horizon)
    c.gradient(GRASS_FAR, GRASS_NEAR, horizon, SIZE)


def mill():
    """Level 1, flour for the baker: green hills under a sky, a road winding to a mill."""
    sky_top, sky_low = SKY_TOP, SKY_LOW
    grass_far, grass_near = GRASS_FAR, GRASS_NEAR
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


def letter():
    """Level 2, a letter for the blacksmith: a sealed envelope on the post office's red."""
    c = Canvas()
    c.gradient((170, 50, 45, 255), (110, 30, 30, 255))
    c.rect(22, 38, 105, 92, WHITE)
    c.line(22, 38, 64, 70, 3, (170, 160, 145, 255))
    c.line(105, 38, 64, 70, 3, (170, 160, 145, 255))
    c.rect(22, 38, 105, 39, (170, 160, 145, 255))
    c.disc(64, 70, 8, (150, 20, 25, 255))
    c.disc(64, 70, 4, (190, 50, 45, 255))
    # the smith's hammer across the corner
    c.line(84, 100, 110, 118, 5, WOOD)
    c.rect(78, 92, 92, 102, (80, 80, 90, 255))
    return c.rows


def town_square():
    """Level 3, a walk around town: houses round a square with its fountain and a bench."""
    c = Canvas()
    c.gradient(SKY_TOP, SKY_LOW, 0, 56)
    c.gradient((190, 185, 170, 255), (150, 145, 135, 255), 56, SIZE)
    for x0, colour in ((4, (220, 200, 160, 255)), (46, (200, 150, 120, 255)), (88, (230, 215, 190, 255))):
        c.rect(x0, 30, x0 + 36, 60, colour)
        c.triangle((x0 - 3, 31), (x0 + 39, 31), (x0 + 18, 14), (150, 60, 45, 255))
        c.rect(x0 + 14, 44, x0 + 22, 60, (90, 60, 40, 255))
    c.disc(64, 92, 24, DARK_STONE)
    c.disc(64, 92, 19, (80, 140, 210, 255))
    c.rect(61, 70, 67, 92, STONE)
    c.disc(64, 70, 5, (150, 200, 240, 255))
    c.rect(8, 108, 40, 112, WOOD)
    c.rect(10, 112, 12, 120, WOOD)
    c.rect(36, 112, 38, 120, WOOD)
    return c.rows


def beacon():
    """Level 4, the beacon in the ruins: a fire on broken columns under the night sky."""
    c = Canvas()
    c.gradient((15, 20, 50, 255), (50, 45, 90, 255), 0, 90)
    c.gradient((40, 60, 35, 255), (25, 40, 25, 255), 90, SIZE)
    for sx, sy in ((14, 12), (34, 26), (100, 18), (116, 40), (80, 8)):
        c.disc(sx, sy, 1.2, (230, 230, 250, 255))
    for x0, top in ((18, 58), (96, 66)):
        c.rect(x0, top, x0 + 14, 100, STONE)
        c.rect(x0 - 3, top, x0 + 17, top + 4, DARK_STONE)
    c.rect(44, 82, 84, 100, STONE)
    c.rect(40, 78, 88, 82, DARK_STONE)
    c.disc(64, 62, 30, lambda x, y: mix(c.rows[y][x], (255, 150, 40, 255), 0.25))  # the glow
    c.triangle((48, 78), (80, 78), (64, 30), (240, 120, 30, 255))
    c.triangle((54, 78), (74, 78), (64, 44), (255, 200, 60, 255))
    c.triangle((59, 78), (69, 78), (64, 58), (255, 245, 180, 255))
    return c.rows


def station():
    """Level 5, race the carter: rails running to the station, a chequered finish flag."""
    c = Canvas()
    countryside(c, 54)
    c.rect(70, 26, 122, 54, (180, 110, 80, 255))
    c.triangle((64, 27), (126, 27), (96, 10), (90, 60, 50, 255))
    c.rect(88, 38, 104, 54, (70, 50, 40, 255))
    c.rect(0, 54, SIZE, 60, (170, 165, 155, 255))  # the platform
    for rail in (-1, 1):
        c.line(64 + rail * 6, 60, 64 + rail * 40, 127, 3, (70, 70, 75, 255))
    for i in range(6):
        y = 64 + i * 11
        half = 8 + (y - 60) * 0.55
        c.rect(round(64 - half), y, round(64 + half), y + 2, WOOD)
    c.rect(16, 14, 18, 70, (60, 50, 40, 255))
    c.paint(lambda x, y: 19 <= x <= 46 and 14 <= y <= 34,
            lambda x, y: WHITE if ((x - 19) // 7 + (y - 14) // 7) % 2 == 0 else (30, 30, 30, 255))
    return c.rows


def town_car():
    """Level 6, the town car: a red car on the north road."""
    c = Canvas()
    countryside(c, 60)
    c.paint(lambda x, y: y >= 60 and abs(x - 64) <= 6 + (y - 60) * 0.8, (95, 95, 100, 255))
    c.rect(26, 70, 102, 96, (200, 40, 40, 255))
    c.rect(40, 54, 88, 72, (180, 35, 35, 255))
    c.rect(45, 58, 62, 70, (170, 210, 240, 255))
    c.rect(66, 58, 83, 70, (170, 210, 240, 255))
    c.rect(26, 78, 32, 84, (255, 230, 140, 255))
    c.rect(96, 78, 102, 84, (255, 230, 140, 255))
    for wx in (42, 86):
        c.disc(wx, 98, 11, (30, 30, 30, 255))
        c.disc(wx, 98, 4, (170, 170, 175, 255))
    return c.rows


def lighthouse():
    """Level 7, oil for the lighthouse: its beam through the fog over the sea."""
    c = Canvas()
    c.gradient((120, 130, 150, 255), (185, 190, 200, 255), 0, 84)
    c.gradient((50, 80, 120, 255), (30, 55, 90, 255), 84, SIZE)
    c.triangle((60, 34), (128, 8), (128, 52), (250, 235, 150, 255))
    c.paint(lambda x, y: 84 <= y <= 100 and x <= 60 + (y - 84), (120, 110, 95, 255))
    c.paint(lambda x, y: 36 <= y <= 86 and abs(x - 40) <= 6 + (y - 36) * 0.12,
            lambda x, y: RED if ((y - 36) // 10) % 2 == 0 else WHITE)
    c.rect(30, 24, 50, 36, (60, 60, 65, 255))
    c.rect(33, 27, 47, 34, (255, 240, 160, 255))
    c.triangle((28, 24), (52, 24), (40, 14), (60, 60, 65, 255))
    c.paint(lambda x, y: (y - 104) % 9 == 0 and (x // 12) % 2 == 0 and y > 100, (90, 120, 160, 255))
    return c.rows


def sheepfold():
    """Level 8, wolves at the sheepfold: sheep behind their fence, a wolf at the edge of the wood."""
    c = Canvas()
    countryside(c, 50)
    for tx in (6, 24, 108, 122):
        c.triangle((tx - 10, 56), (tx + 10, 56), (tx, 22), (40, 90, 50, 255))
    for sx, sy in ((36, 88), (60, 96), (84, 86), (50, 110)):
        c.disc(sx, sy, 9, WHITE)
        c.disc(sx + 9, sy - 3, 4, (40, 40, 40, 255))
    for px in range(12, 120, 18):
        c.rect(px, 66, px + 3, 80, WOOD)
    c.rect(10, 68, 118, 70, WOOD)
    c.rect(10, 75, 118, 77, WOOD)
    # the wolf: a grey body, head and pointed ears
    c.rect(92, 104, 118, 114, (110, 110, 115, 255))
    c.disc(90, 102, 7, (110, 110, 115, 255))
    c.triangle((85, 98), (90, 98), (87, 90), (90, 90, 95, 255))
    c.triangle((91, 98), (96, 98), (93, 90), (90, 90, 95, 255))
    for lx in (94, 114):
        c.rect(lx, 114, lx + 3, 122, (90, 90, 95, 255))
    c.disc(88, 101, 1.5, (250, 220, 60, 255))
    return c.rows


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


# One icon per level of the selection screen, in the screen's order.
LEVELS = [mill, letter, town_square, beacon, station, town_car, lighthouse, sheepfold]


def icons():
    made = {f"level_{i}.png": draw for i, draw in enumerate(LEVELS, start=1)}
    made["level_locked.png"] = locked_level
    return made


def main(argv):
    return write_images(OUT, icons(), "--check" in argv, "icons")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
