"""The tile maps of the rooms, drawn as text: one line per row (18), one character per cell (31).

Every room uses the tilesets "Meadow" (0), "Stone" (1) and "Moss" (2); the legend below names the
tile of each character. Grass, earth and stone are solid; tufts and hanging moss are drawn but
let the player through. The floor is rows 16 and 17 wherever the room has one."""
from __future__ import annotations

from .rooms import COLUMNS, ROWS, TileMap

TILESETS = ["Meadow", "Stone", "Moss"]

LEGEND = {
    ".": None,
    "g": (0, (0, 0)),       # grass
    "f": (0, (1, 0)),       # grass with a flower
    "e": (0, (0, 1)),       # earth
    "d": (0, (1, 1)),       # darker earth
    "m": (1, (0, 0)),       # stone with moss on top
    "s": (1, (1, 0)),       # stone
    "t": (2, (0, 0)),       # a tuft of grass (not solid)
    "h": (2, (1, 0)),       # hanging moss (not solid)
}

FLOOR_SURFACE = "ggfgggfggggfgggggfggggfgggggfgg"
FLOOR_GROUND = "ededededededededededededededede"

# Room 0,0, the meadow where the game starts: a flat floor under two stone ledges.
MEADOW = [
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    ".......................smms....",
    ".......................hhhh....",
    "...............................",
    ".....smms......................",
    ".....hhhh......................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    ".......t.........t.........t...",
    FLOOR_SURFACE,
    FLOOR_GROUND,
]

# Room 1,0, the hermit's clearing: a pit two cells wide (columns 15 and 16) in the floor.
CLEARING = [
    "...............................",
    "...............................",
    "...................sms.........",
    "...............................",
    "...............................",
    "...............................",
    ".sss...........................",
    "...............................",
    "...............................",
    "...smmms.......................",
    "...hhhhh.......................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "..t.........t..........t.......",
    "ggfgggfggggfggg..fggggfgggggfgg",
    FLOOR_GROUND,
]

# Room 2,0, the switchworks: a wall two cells thick (columns 9 and 10) from the room's top down to
# the gate, a door in each of its columns over a slot two cells wide, and a step one cell high from
# column 14 to 19. The wall has no arms and no ledge: a climbing player holds on to a wall while Up
# and the key towards it are held, so a wall that runs up into an overhang would hold it there.
# A climber goes up the wall and out of the room's top, and comes back in at the bottom, pushed
# out of the floor to the nearest free place: the shut door beyond the wall's foot keeps that
# place on the side the climber started from.
SWITCHWORKS = [
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    "..mmmm...ss....................",
    "..hhhh...ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    ".........ss....................",
    "..............gggggg...........",
    "ggfgggfgg..gfgeeeeeefggggfgggfg",
    FLOOR_GROUND,
]

# Room 3,0, the cascade: a water basin (columns 6 to 10, one cell deep), a dropper's ceiling over
# the floor, a slime shelf under a lava dropper, a shelf of danger sync blocks and a stone roof
# with secret passages.
CASCADE = [
    "...............................",
    "...............................",
    "...............................",
    "........sssss..................",
    "...............................",
    "....................sss........",
    "...............................",
    ".............sss...............",
    "...............................",
    "...............................",
    "...............................",
    "...................msssssm.....",
    "..mmmmm............hhhhhhh.....",
    "..hhhhh........................",
    "...............................",
    "...t...........t..........t....",
    "ggfggg.....gfgggfggggfgggggfggg",
    FLOOR_GROUND,
]

# Room 4,0, the robot yard: a stone wall three cells high at column 12 to climb, a ledge that
# keeps the patrolling robot between two stones, and the blocks' walls.
ROBOT_YARD = [
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............s...........s...",
    "...............mmmmmmmmmmmmm...",
    "...............hhhhhhhhhhhhh...",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "............m..................",
    "............s..................",
    "............s.....t.........t..",
    FLOOR_SURFACE,
    FLOOR_GROUND,
]


# Room 5,0, the glade: a flat floor with a stone shelf high on the left, where the knites swim
# above the flyer's perch, and the popcorn's pen over the path: a mossy ledge (row 13, columns 16
# to 24) between two stones three cells high, which the popcorn cannot jump over or out of
# whichever side it jumps to, so it never leaves its room; the player walks on beneath it.
GLADE = [
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "...............................",
    "..msssm........................",
    "..hhhhh........................",
    "...............................",
    "...............................",
    "...............................",
    "................s.......s......",
    "................s.......s......",
    "................s.......s......",
    "................mmmmmmmmm......",
    "...............................",
    "......t..............t.....t...",
    FLOOR_SURFACE,
    FLOOR_GROUND,
]

def tile_map(art: list) -> TileMap:
    """The tile map that the art draws; refuses art that is not 18 lines of 31 known characters."""
    if len(art) != ROWS:
        raise ValueError("a room is %d rows high, not %d" % (ROWS, len(art)))
    tiles = TileMap()
    for row, line in enumerate(art):
        if len(line) != COLUMNS:
            raise ValueError("row %d is %d cells wide, not %d" % (row, len(line), COLUMNS))
        for column, character in enumerate(line):
            if character not in LEGEND:
                raise ValueError("row %d, column %d: no tile %r in the legend" % (row, column, character))
            if LEGEND[character] is not None:
                tileset, tile = LEGEND[character]
                tiles.put(column, row, tileset, tile)
    return tiles
