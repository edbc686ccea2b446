#!/usr/bin/env python3
"""The small theme icons are the pixels drawn for them: each PNG made from its XPM drawing holds
exactly that drawing, so an edit of one without the other (or a PNG scaled down from the large
icon again) fails. Usage: icons_test.py packaging/icons"""
import struct
import sys
import zlib
from pathlib import Path

NAME = "org.tsuzurion.tsuzurion"


def xpm_pixels(path):
    """Rows of (r, g, b, a) from an XPM with one character a pixel."""
    strings = [line.split('"')[1] for line in path.read_text().splitlines() if line.count('"') >= 2]
    width, height, colours, _ = map(int, strings[0].split())
    palette = {}
    for entry in strings[1 : 1 + colours]:
        key, _, value = entry[0], entry[1:].split()[0], entry[1:].split()[1]
        palette[key] = (0, 0, 0, 0) if value == "None" else tuple(bytes.fromhex(value[1:])) + (255,)
    rows = strings[1 + colours : 1 + colours + height]
    assert len(rows) == height and all(len(row) == width for row in rows), path
    return [[palette[c] for c in row] for row in rows]


def png_pixels(path):
    """Rows of (r, g, b, a) from a PNG without interlacing: RGB, RGBA or a palette, as writers choose."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        chunks[kind] = chunks.get(kind, b"") + data[at + 8 : at + 8 + length]
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    channels = {2: 3, 3: 1, 6: 4}[colour]
    assert interlace == 0 and (depth == 8 or colour == 3), (path, depth, colour)
    step = max(1, channels * depth // 8)  # bytes a filter looks back
    stride = (width * channels * depth + 7) // 8
    raw = zlib.decompress(chunks[b"IDAT"])
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up, corner = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if colour == 3:
            palette, alpha = chunks[b"PLTE"], chunks.get(b"tRNS", b"")
            bits = "".join(f"{byte:08b}" for byte in line)
            indices = [int(bits[x * depth : (x + 1) * depth], 2) for x in range(width)]
            rows.append([tuple(palette[3 * i : 3 * i + 3]) + (alpha[i] if i < len(alpha) else 255,)
                         for i in indices])
        else:
            pixels = [tuple(line[x : x + channels]) for x in range(0, stride, channels)]
            rows.append([p if channels == 4 else p + (255,) for p in pixels])
    return rows


def main():
    folder = Path(sys.argv[1])
    failures = 0
    for size in (16, 24):
        drawn = xpm_pixels(folder / f"{NAME}-{size}.xpm")
        made = png_pixels(folder / f"{NAME}-{size}.png")
        # A transparent pixel's colour does not count.
        same = len(drawn) == size and [[p if p[3] else (0, 0, 0, 0) for p in row] for row in made] == drawn
        print(("ok  " if same else "FAIL") + f" {size} px: the PNG holds the drawing")
        failures += not same
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
