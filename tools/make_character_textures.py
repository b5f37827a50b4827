#!/usr/bin/env python3
"""Draws the character textures (content/assets/textures/rider.png, ranger.png, outlaw.png),
one per card of the selection screen, in the cards' order. The greybox world has no texture
coordinates, so the window tints the player's shape by a texture's average colour: each
texture is one strong coat colour of its own (blue, teal green, crimson) that reads at any
distance and against the grass, with a belt and collar that show on the selection cards.
Standard library only; the same files every run.

    tools/make_character_textures.py            writes them
    tools/make_character_textures.py --check    writes nothing; exits 1 when a file would change"""
import sys
from pathlib import Path

from png_images import mix, write_images

SIZE = 32
OUT = Path(__file__).resolve().parent.parent / "content" / "assets" / "textures"

# name: (coat, trim); in the order of the cards on the selection screen
CHARACTERS = {
    "rider": ((38, 102, 242, 255), (235, 200, 90, 255)),
    "ranger": ((25, 165, 120, 255), (95, 60, 30, 255)),
    "outlaw": ((200, 30, 45, 255), (25, 25, 28, 255)),
}


def coat(colour, trim):
    """The coat with light falling from the top left, a collar and a belt in the trim colour."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            shade = 0.12 * (x + y) / (2 * SIZE)
            px = mix(colour, (0, 0, 0, 255), shade)
            if y < 3 or 18 <= y <= 20:
                px = trim
            if y == 19 and 14 <= x <= 17:
                px = (200, 200, 205, 255)  # the buckle
            row.append(px)
        rows.append(row)
    return rows


def main(argv):
    textures = {f"{name}.png": (lambda c=colour, t=trim: coat(c, t))
                for name, (colour, trim) in CHARACTERS.items()}
    return write_images(OUT, textures, "--check" in argv, "character textures")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
