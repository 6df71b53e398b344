# Draws the guide's icon, a yellow question mark on a transparent ground: a 32 px 16-colour PNG and an SVG.
"""Usage: draw_help_icon.py OUT-32.png OUT.svg

Both images come from one shape on a 32-unit grid: a hook (an arc stroked
with round ends that runs from the left, over the top, down to the middle),
a short stem with a flat foot below it and a round dot. The 32 px image is rasterised here
with hard edges (each pixel is in or out, never blended) so that it stays
crisp; the SVG draws the same shape for the larger sizes.
"""

import math
import sys

from png_writer import write_palette_png

SIZE = 32
HOOK_CENTRE = (16.5, 10.5)
HOOK_RADIUS = 6.0
HOOK_START_DEGREES = 185.0  # the left end, a little below the hook's centre
STEM_BOTTOM = 21.0
DOT_CENTRE = (16.5, 27.5)
STROKE_HALF = 2.5
DOT_RADIUS = 2.6
OUTLINE = 1.0

TRANSPARENT, DARK, SHADE, YELLOW, LIGHT = range(5)
PALETTE = [
    (0, 0, 0, 0),
    (64, 40, 0, 255),  # outline, dark brown
    (214, 150, 0, 255),  # shaded edge
    (255, 208, 0, 255),  # the yellow
    (255, 240, 128, 255),  # lit edge
] + [(0, 0, 0, 255)] * 11  # unused entries of the 16-colour palette


def _hook_start():
    angle = math.radians(HOOK_START_DEGREES)
    cx, cy = HOOK_CENTRE
    return cx + HOOK_RADIUS * math.cos(angle), cy - HOOK_RADIUS * math.sin(angle)


def _distance_to_hook(x, y):
    """Distance from (x, y) to the hook's centre line (an arc of 285 degrees)."""
    cx, cy = HOOK_CENTRE
    dx, dy = x - cx, y - cy
    # Angle measured as on a clock face turned to maths: 0 to the right, 90 up.
    angle = math.degrees(math.atan2(-dy, dx)) % 360.0
    # The arc covers angles from HOOK_START_DEGREES down through 90 and 0 to -90 (270).
    covered = angle <= HOOK_START_DEGREES or angle >= 270.0
    if covered:
        return abs(math.hypot(dx, dy) - HOOK_RADIUS)
    start = _hook_start()
    bottom = (cx, cy + HOOK_RADIUS)
    return min(math.hypot(x - start[0], y - start[1]), math.hypot(x - bottom[0], y - bottom[1]))


def _in_stem(x, y):
    """The stem is a straight bar with a flat foot, hanging from the hook's lower end."""
    top = HOOK_CENTRE[1] + HOOK_RADIUS
    return abs(x - HOOK_CENTRE[0]) <= STROKE_HALF and top <= y <= STEM_BOTTOM


def _inside(x, y):
    if math.hypot(x - DOT_CENTRE[0], y - DOT_CENTRE[1]) <= DOT_RADIUS:
        return True
    return _in_stem(x, y) or _distance_to_hook(x, y) <= STROKE_HALF


def _covered(px, py, samples=8):
    """Whether at least half of the pixel's area lies in the shape."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if _inside(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples):
                hits += 1
    return hits * 2 >= samples * samples


def raster():
    """The 32 x 32 palette indices: a one-pixel outline, a lit top-left and a shaded bottom-right edge."""
    fill = [[_covered(x, y) for x in range(SIZE)] for y in range(SIZE)]

    def filled(x, y):
        return 0 <= x < SIZE and 0 <= y < SIZE and fill[y][x]

    def touches_fill(x, y):
        return filled(x - 1, y) or filled(x + 1, y) or filled(x, y - 1) or filled(x, y + 1)

    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if fill[y][x]:
                if not filled(x + 1, y) or not filled(x, y + 1):
                    pixels[y][x] = SHADE
                elif not filled(x - 1, y) or not filled(x, y - 1):
                    pixels[y][x] = LIGHT
                else:
                    pixels[y][x] = YELLOW
            elif touches_fill(x, y):
                pixels[y][x] = DARK
    return pixels


def svg():
    sx, sy = _hook_start()
    cx, cy = HOOK_CENTRE
    path = f"M {sx:.3f} {sy:.3f} A {HOOK_RADIUS} {HOOK_RADIUS} 0 1 1 {cx} {cy + HOOK_RADIUS}"
    dx, dy = DOT_CENTRE
    width = 2 * STROKE_HALF
    outer = width + 2 * OUTLINE
    stem_top = cy + HOOK_RADIUS
    stem = f'x="{cx - STROKE_HALF}" y="{stem_top}" width="{width}" height="{STEM_BOTTOM - stem_top}"'
    stem_outline = (
        f'x="{cx - STROKE_HALF - OUTLINE}" y="{stem_top}" width="{outer}" '
        f'height="{STEM_BOTTOM - stem_top + OUTLINE}"'
    )
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- The guide's icon: a yellow question mark on a transparent ground. Made by tools/draw_help_icon.py. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <linearGradient id="lit" gradientUnits="userSpaceOnUse" x1="8" y1="2" x2="24" y2="30">
      <stop offset="0" stop-color="#fff080"/>
      <stop offset="0.45" stop-color="#ffd000"/>
      <stop offset="1" stop-color="#d69600"/>
    </linearGradient>
  </defs>
  <g fill="none" stroke-linecap="round" stroke-linejoin="round">
    <path d="{path}" stroke="#402800" stroke-width="{outer}"/>
    <rect {stem_outline} fill="#402800"/>
    <circle cx="{dx}" cy="{dy}" r="{DOT_RADIUS + OUTLINE}" fill="#402800"/>
    <path d="{path}" stroke="url(#lit)" stroke-width="{width}"/>
    <rect {stem} fill="url(#lit)"/>
    <circle cx="{dx}" cy="{dy}" r="{DOT_RADIUS}" fill="url(#lit)"/>
  </g>
</svg>
"""


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_palette_png(sys.argv[1], raster(), PALETTE)
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(svg())


if __name__ == "__main__":
    main()
