#!/usr/bin/env python3
"""Writes the bundled maze: Data/world.txt, Data/bounds.txt and Data/events.txt.

The maze is drawn below as a map of floor cells, one unit square each, centred on whole
coordinates: the column is x (from MIN_X to the right) and the row is z (from MIN_Z downwards,
so the top row is the far end). The viewer starts in cell (0, 0) looking up the map.

    python3 scripts/make-hallway-maze.py [OUTPUT_FOLDER]    (default: Data beside this script's parent)
"""
import os
import sys

MIN_X, MIN_Z = -3, -5
MAP = [
    # x: -3 -2 -1  0  1  2  3  4  5  6
    "       ###",  # z = -5
    "##########",  # z = -4
    "#  #   ###",  # z = -3
    "#  #      ",  # z = -2
    "#  #      ",  # z = -1
    "   #      ",  # z =  0
]

# Floor pieces, as inclusive cell ranges (x1, z1, x2, z2). Floors and ceilings are drawn one quad per
# piece; the pieces cover the map exactly once.
FLOOR_PIECES = [
    (0, -3, 0, 0),    # the corridor from the start
    (-3, -4, 3, -4),  # the cross corridor
    (4, -5, 6, -3),   # the room
    (-3, -3, -3, -1), # the west leg
]

# Walkable rectangles, as inclusive cell ranges; each runs into the next piece so that they
# overlap where corridors meet, and each keeps BOUND_MARGIN away from the walls.
WALKWAYS = [
    (0, -4, 0, 0),    # start corridor, up to the crossing
    (-3, -4, 4, -4),  # cross corridor, into the room
    (4, -5, 6, -3),   # room
    (-3, -4, -3, -1), # west leg, from the crossing
]
BOUND_MARGIN = 0.2

# Event zones (x1, z1, x2, z2 in world units), caption and message.
ZONES = [
    ((-0.5, -0.5, 0.5, 0.5), "Welcome",
     "Hold the Up arrow to walk forward and the Down arrow to walk back. "
     "Left and Right turn you around."),
    ((-0.5, -4.5, 0.5, -3.5), "Crossroads",
     "Turn with Left or Right to look down the side corridors. "
     "Page Up and Page Down look up and down. The room is to your right."),
    ((3.5, -5.5, 6.5, -2.5), "The Room",
     "Press F to try the next texture filter, L to switch the lights, B for blending. "
     "Press O to open your own wall picture and see it here; Escape ends the program."),
]

HEIGHT = 1.0  # the ceiling's height; the eye is at 0.35


def is_floor(x, z):
    row = z - MIN_Z
    col = x - MIN_X
    return 0 <= row < len(MAP) and 0 <= col < len(MAP[row]) and MAP[row][col] == "#"


def cells():
    for row, line in enumerate(MAP):
        for col, char in enumerate(line):
            if char == "#":
                yield col + MIN_X, row + MIN_Z


def fmt(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def vertex(x, y, z, u, v):
    return " ".join(fmt(n) for n in (x, y, z, u, v))


def flat_quad(piece, y):
    """A floor or ceiling quad over a piece, its picture repeated once per unit."""
    x1, z1, x2, z2 = piece
    left, right, far, near = x1 - 0.5, x2 + 0.5, z1 - 0.5, z2 + 0.5
    w, d = right - left, near - far
    return [vertex(left, y, near, 0, 0), vertex(right, y, near, w, 0),
            vertex(right, y, far, w, d), vertex(left, y, far, 0, d)]


def wall_runs():
    """Every side of a floor cell that faces a non-floor cell, joined into straight runs.

    A run is (axis, fixed, start, end, outward): a wall along x at z = fixed from x = start to
    end, or along z at x = fixed from z = start to end; outward (+1 or -1) is the direction from
    the floor to the wall along the other axis, the way a walker looks at it."""
    edges = {}
    for x, z in cells():
        for dx, dz in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            if is_floor(x + dx, z + dz):
                continue
            if dz:
                key = ("x", z + dz * 0.5, dz)
                edges.setdefault(key, []).append(x)
            else:
                key = ("z", x + dx * 0.5, dx)
                edges.setdefault(key, []).append(z)
    runs = []
    for (axis, fixed, outward), positions in sorted(edges.items()):
        positions.sort()
        start = previous = positions[0]
        for p in positions[1:] + [None]:
            if p is not None and p == previous + 1:
                previous = p
                continue
            runs.append((axis, fixed, start - 0.5, previous + 0.5, outward))
            if p is not None:
                start = previous = p
    return runs


def wall_quad(run):
    """A wall quad whose picture reads left to right as the walker sees it.

    Looking along (dx, dz) with y up, the walker's right hand points along (-dz, dx): a wall
    along x seen looking towards -z (outward -1) has its right towards +x, seen towards +z
    towards -x; a wall along z seen towards +x has its right towards +z, seen towards -x
    towards -z. The picture's u runs from the walker's left corner to the right one."""
    axis, fixed, start, end, outward = run
    length = end - start
    if axis == "x":
        corners = [(start, fixed), (end, fixed)]
        right_is_increasing = outward < 0
    else:
        corners = [(fixed, start), (fixed, end)]
        right_is_increasing = outward > 0
    if not right_is_increasing:
        corners.reverse()
    (ax, az), (bx, bz) = corners
    return [vertex(ax, 0, az, 0, 0), vertex(bx, 0, bz, length, 0),
            vertex(bx, HEIGHT, bz, length, 1), vertex(ax, HEIGHT, az, 0, 1)]


def write(path, lines):
    with open(path, "w", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Data")
    os.makedirs(folder, exist_ok=True)

    walls = wall_runs()
    world = [
        "NUMFLOORS " + str(len(FLOOR_PIECES)),
        "NUMCEILINGS " + str(len(FLOOR_PIECES)),
        "// The hallway's quads, made by scripts/make-hallway-maze.py.",
        "// The two lines above say how many of the quads below are floors and ceilings; every",
        "// quad after them is a wall. A quad is four corner lines, X Y Z U V each: the position",
        "// (x to the right, y up, z toward the viewer) and the picture coordinate at that corner,",
        "// (0, 0) the picture's lower left and (1, 1) its upper right; larger values repeat it.",
        "// Lines that are empty or begin with '/' are skipped.",
        "// Floors",
    ]
    for piece in FLOOR_PIECES:
        world += flat_quad(piece, 0)
    world.append("// Ceilings")
    for piece in FLOOR_PIECES:
        world += flat_quad(piece, HEIGHT)
    world.append("// Walls")
    for run in walls:
        world += wall_quad(run)
    write(os.path.join(folder, "world.txt"), world)

    bounds = [
        "// Where the viewer may walk, made by scripts/make-hallway-maze.py: one rectangle a line,",
        "// X1 Z1 X2 Z2, the smaller x and z first. A step is taken only when it ends strictly",
        "// inside a rectangle; rectangles may overlap, and they keep 0.2 away from the walls.",
    ]
    for x1, z1, x2, z2 in WALKWAYS:
        m = BOUND_MARGIN
        bounds.append(" ".join(fmt(n) for n in (x1 - 0.5 + m, z1 - 0.5 + m, x2 + 0.5 - m, z2 + 0.5 - m)))
    write(os.path.join(folder, "bounds.txt"), bounds)

    events = [
        "// Event zones, made by scripts/make-hallway-maze.py: two lines a zone. The first holds",
        "// the zone's rectangle, X1 Z1 X2 Z2 with the smaller x and z first; the second the caption",
        "// of its message, a '|', and the message. A zone's message pops up once when the viewer",
        "// steps in, and again after a visit to the wall view.",
    ]
    for rect, caption, text in ZONES:
        events.append(" ".join(fmt(n) for n in rect))
        events.append(caption + "|" + text)
    write(os.path.join(folder, "events.txt"), events)


if __name__ == "__main__":
    main()
