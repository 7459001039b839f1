#!/usr/bin/env python3
"""Draws the program's icon, sheetmosaic.ico: four drawing sheets in a 2 x 2 grid on a
blue tile, the first one framed as the grid's current cell, each with its title block.

Every size is drawn on its own pixel grid (16, 32 and 48 px) so that the small ones stay
crisp, and written as 32-bit images with alpha and an AND mask, which every Windows
version and Wine read. Run it again after a change: python3 make_icon.py [OUT.ico]
(--png DIR also writes each size as a PNG to look at).
"""
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48)

TILE = (0x2B, 0x4C, 0x7E)       # the tile: a dark blue
SHEET = (0xFF, 0xFF, 0xFF)      # paper
EDGE = (0x9A, 0xAB, 0xC0)       # the sheet's border line
LINES = (0x7C, 0x8A, 0x9E)      # strokes of the drawing
TITLE = (0x3E, 0x5F, 0x8F)      # the title block
CURRENT = (0xF2, 0x9B, 0x2E)    # the current cell's frame


def draw(n):
    """The image as rows of (r, g, b, a), top row first."""
    px = [[(0, 0, 0, 0)] * n for _ in range(n)]

    def rect(x0, y0, x1, y1, colour):  # right and bottom exclusive
        for y in range(max(y0, 0), min(y1, n)):
            for x in range(max(x0, 0), min(x1, n)):
                px[y][x] = colour + (255,)

    # The tile with rounded corners (a quarter circle cut from each corner).
    r = max(2, n // 8)
    for y in range(n):
        for x in range(n):
            cx = min(x, n - 1 - x)
            cy = min(y, n - 1 - y)
            if cx < r and cy < r and (r - cx - 0.5) ** 2 + (r - cy - 0.5) ** 2 > r * r:
                continue
            px[y][x] = TILE + (255,)

    margin = {16: 2, 32: 3, 48: 5}[n]
    gap = {16: 2, 32: 3, 48: 4}[n]
    w = (n - 2 * margin - gap) // 2
    h = {16: 5, 32: 10, 48: 14}[n]  # landscape sheets, like A-size drawings
    top = (n - 2 * h - gap) // 2
    for row in range(2):
        for col in range(2):
            x0 = margin + col * (w + gap)
            y0 = top + row * (h + gap)
            if row == 0 and col == 0:
                f = 1 if n < 48 else 2
                rect(x0 - f, y0 - f, x0 + w + f, y0 + h + f, CURRENT)
            rect(x0, y0, x0 + w, y0 + h, SHEET)
            if n >= 32:
                # The border line of the drawing, one pixel inside the paper.
                rect(x0 + 1, y0 + 1, x0 + w - 1, y0 + 2, EDGE)
                rect(x0 + 1, y0 + h - 2, x0 + w - 1, y0 + h - 1, EDGE)
                rect(x0 + 1, y0 + 1, x0 + 2, y0 + h - 1, EDGE)
                rect(x0 + w - 2, y0 + 1, x0 + w - 1, y0 + h - 1, EDGE)
                # Two strokes of a drawing.
                s = 3
                rect(x0 + s, y0 + s, x0 + w // 2 + 1, y0 + s + 1, LINES)
                rect(x0 + s, y0 + s, x0 + s + 1, y0 + h - s, LINES)
            # The title block in the lower right corner.
            tw = max(2, w * 2 // 5)
            th = max(1, h // 4)
            inset = 0 if n < 32 else 1
            rect(x0 + w - inset - tw, y0 + h - inset - th, x0 + w - inset, y0 + h - inset, TITLE)
    return px


def ico_image(px):
    """One icon image: BITMAPINFOHEADER (height doubled for the mask), BGRA rows bottom
    up, then the 1-bit AND mask (1 where the pixel is transparent), rows padded to 4 bytes."""
    n = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(px):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(px):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for n, blob in images:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        data += blob
    return out + data


def png(px):
    n = len(px)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "sheetmosaic.ico")
    png_dir = None
    args = list(argv)
    if "--png" in args:
        i = args.index("--png")
        png_dir = args[i + 1]
        del args[i:i + 2]
    if args:
        out = args[0]
    drawn = [(n, draw(n)) for n in SIZES]
    with open(out, "wb") as f:
        f.write(ico([(n, ico_image(px)) for n, px in drawn]))
    if png_dir:
        for n, px in drawn:
            with open(os.path.join(png_dir, "icon-%d.png" % n), "wb") as f:
                f.write(png(px))


if __name__ == "__main__":
    main(sys.argv[1:])
