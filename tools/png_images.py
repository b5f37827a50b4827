"""Small PNG helpers for the content tools that draw pictures from code: encoding rows of
pixels, mixing colours, and writing a set of images (or, with --check, only saying which
would change). Standard library only."""
import struct
import zlib


def png_bytes(pixels):
    """Rows of (r, g, b, a) tuples as an 8-bit RGBA PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def write_images(out, images, check, what):
    """Writes each of `images` (file name: a function drawing its pixel rows) into the folder
    `out`, leaving files that are already right alone. With `check` nothing is written: each
    file that would change is printed and the status is 1. Returns the exit status."""
    stale = []
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in images.items():
        data = png_bytes(draw())
        path = out / name
        if path.exists() and path.read_bytes() == data:
            continue
        stale.append(path)
        if not check:
            path.write_bytes(data)
    if check:
        for path in stale:
            print(f"{path}: would change")
        return 1 if stale else 0
    print(f"{len(images)} {what} in {out}, {len(stale)} written")
    return 0
