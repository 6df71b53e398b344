# The player's view of the grid as the status bar shows it, and the cues a position should give.
"""A plan of key presses from a shown position to a wanted one, and the balance and rate that a
position should sound like. These are the game's published rules, written out independently of
the game's code so that the tests compare two separate accounts of them."""

from collections import deque

PLAYER = (4, 4)
AHEAD = (4, 3)

# Pan level by row (TargetY) and column (TargetX); 1 fully left .. 9 fully right.
PAN_LEVEL = [
    [3, 4, 4, 4, 5, 6, 6, 6, 7],
    [2, 3, 4, 4, 5, 6, 6, 7, 8],
    [2, 2, 3, 4, 5, 6, 7, 8, 8],
    [1, 2, 2, 3, 5, 7, 8, 8, 9],
    [1, 1, 1, 1, 5, 9, 9, 9, 9],
    [1, 2, 2, 3, 5, 7, 8, 8, 9],
    [2, 2, 3, 4, 5, 6, 7, 8, 8],
    [2, 3, 4, 4, 5, 6, 6, 7, 8],
    [3, 4, 4, 4, 5, 6, 6, 6, 7],
]
BALANCE_BY_LEVEL = {1: -10000, 2: -5000, 3: -1000, 4: -500, 5: 0, 6: 500, 7: 1000, 8: 5000,
                    9: 10000}
RATE_BY_DISTANCE = {1: 6.0, 2: 4.8, 3: 3.6, 4: 2.4, 5: 1.2, 6: 1.0, 7: 0.9, 8: 0.7}

MOVES = {
    "Left": lambda x, y: (8 - y, x),
    "Right": lambda x, y: (y, 8 - x),
    "Up": lambda x, y: (x, 0 if y == 8 else y + 1),
}


def balance(position):
    x, y = position
    return BALANCE_BY_LEVEL[PAN_LEVEL[y][x]]


def rate(position):
    x, y = position
    return RATE_BY_DISTANCE[abs(x - 4) + abs(y - 4)]


# The minus sign the English panels write, which an English voice says; the Japanese panels
# write the ASCII hyphen-minus.
MINUS_SIGN = "\u2212"


def parse_coordinates(panel_x, panel_y):
    """Grid cell from the status texts "X = <x-4>" and "Y = <y-4>", either minus."""
    prefix_x, prefix_y = "X = ", "Y = "
    if not (panel_x.startswith(prefix_x) and panel_y.startswith(prefix_y)):
        return None
    try:
        return tuple(int(panel[len(prefix):].replace(MINUS_SIGN, "-")) + 4
                     for panel, prefix in ((panel_x, prefix_x), (panel_y, prefix_y)))
    except ValueError:
        return None


def coordinate_texts(position, minus="-"):
    x, y = position
    return tuple(("%s = %d" % (name, value)).replace("-", minus)
                 for name, value in (("X", x - 4), ("Y", y - 4)))


def plan(start, goal):
    """Shortest list of keys from start to goal that never steps onto the player's cell."""
    seen = {start: []}
    queue = deque([start])
    while queue:
        here = queue.popleft()
        if here == goal:
            return seen[here]
        for key, move in MOVES.items():
            there = move(*here)
            if there not in seen and (there != PLAYER or goal == PLAYER):
                seen[there] = seen[here] + [key]
                queue.append(there)
    raise ValueError("no way from %s to %s" % (start, goal))
