# Writes palette PNG files with the standard library only (zlib), for pixel-exact small icons.
"""A 16-colour (4-bit) palette PNG with a transparent colour, no metadata."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_palette_png(path, pixels, palette):
    """pixels: rows of palette indices; palette: up to 16 (r, g, b, a) tuples.

    Colours with an alpha below 255 go into the transparency chunk, so the
    file stays a plain 16-colour image that every viewer reads.
    """
    if len(palette) > 16:
        raise ValueError("a 4-bit image holds at most 16 colours")
    height = len(pixels)
    width = len(pixels[0])
    raw = bytearray()
    for row in pixels:
        if len(row) != width:
            raise ValueError("every row needs the same width")
        raw.append(0)  # filter type: none
        padded = list(row) + [0] * (width % 2)
        for left, right in zip(padded[0::2], padded[1::2]):
            raw.append((left << 4) | right)
    header = struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)
    plte = b"".join(bytes(colour[:3]) for colour in palette)
    alphas = [colour[3] for colour in palette]
    while alphas and alphas[-1] == 255:
        alphas.pop()
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"PLTE", plte))
        if alphas:
            out.write(_chunk(b"tRNS", bytes(alphas)))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(_chunk(b"IEND", b""))
