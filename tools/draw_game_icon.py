# Draws the game's icon as SVG: a dark round field, sound waves reaching both ears and a red crosshair.
"""Usage: draw_game_icon.py OUT.svg

The game is played by ear in the dark, so the icon shows a night-blue disc
(the unseen field), two pairs of arcs to the left and the right (the tune
heard in stereo) and a bold crosshair in the middle (the shot). Strokes are
thick enough to stay readable when the icon is drawn at 48 px.
"""

import math
import sys

SIZE = 256
CENTRE = SIZE / 2
FIELD_RADIUS = 120
WAVE_RADII = (64, 96)
WAVE_HALF_SPAN_DEGREES = 36
CROSSHAIR_RADIUS = 32
TICK_INNER, TICK_OUTER = 42, 54


def _arc(radius, middle_degrees):
    """An SVG path for an arc of the wave, centred on the given direction (0 = right)."""
    start = math.radians(middle_degrees - WAVE_HALF_SPAN_DEGREES)
    end = math.radians(middle_degrees + WAVE_HALF_SPAN_DEGREES)
    x1 = CENTRE + radius * math.cos(start)
    y1 = CENTRE - radius * math.sin(start)
    x2 = CENTRE + radius * math.cos(end)
    y2 = CENTRE - radius * math.sin(end)
    # Angles grow anticlockwise on screen, which is SVG's sweep flag 0.
    return f"M {x1:.2f} {y1:.2f} A {radius} {radius} 0 0 0 {x2:.2f} {y2:.2f}"


def _ticks():
    lines = []
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        x1, y1 = CENTRE + dx * TICK_INNER, CENTRE + dy * TICK_INNER
        x2, y2 = CENTRE + dx * TICK_OUTER, CENTRE + dy * TICK_OUTER
        lines.append(f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}"/>')
    return "\n      ".join(lines)


def svg():
    waves = "\n      ".join(
        f'<path d="{_arc(radius, side)}"/>' for side in (180, 0) for radius in WAVE_RADII
    )
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- The game's icon: a target heard in stereo in the dark. Made by tools/draw_game_icon.py. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <radialGradient id="night" cx="{CENTRE}" cy="{CENTRE - 24}" r="{FIELD_RADIUS + 24}"
        gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#26345f"/>
      <stop offset="1" stop-color="#060912"/>
    </radialGradient>
  </defs>
  <circle cx="{CENTRE}" cy="{CENTRE}" r="{FIELD_RADIUS}" fill="url(#night)" stroke="#5b7fbf" stroke-width="6"/>
  <g fill="none" stroke="#5fe3ff" stroke-width="15" stroke-linecap="round">
      {waves}
  </g>
  <g fill="none" stroke="#ff4a36" stroke-width="11" stroke-linecap="round">
      <circle cx="{CENTRE}" cy="{CENTRE}" r="{CROSSHAIR_RADIUS}"/>
      {_ticks()}
  </g>
  <circle cx="{CENTRE}" cy="{CENTRE}" r="9" fill="#ffd23a"/>
</svg>
"""


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(svg())


if __name__ == "__main__":
    main()
