"""Rooms and the workspace archive "World.bin" that holds them.

The archive is a plain sequence of entries: the entry's name, a 0 byte, the length of its data as
an unsigned 32-bit little-endian number, and the data. Every room has six entries, named by its
coordinates ("3,-2") and a suffix: its Python 2 script, and INI texts of its settings, tiles,
robots, decoration objects and sprites."""
from __future__ import annotations

import struct

from .ini import ini_text

COLUMNS, ROWS = 31, 18
TILESETS = 3
EMPTY_CELL = "---"          # no tileset; not spaces, which the INI reader would trim off a row
SUFFIXES = (" Script", " Settings", " Tiles", " Robots", " Objects", " Sprites")


class TileMap:
    """The 31 x 18 cells of a room; a cell is (tileset, tile column, tile row) or empty."""

    def __init__(self):
        self.cells = [[None] * COLUMNS for _ in range(ROWS)]

    def put(self, column: int, row: int, tileset: int, tile: tuple):
        if not (0 <= tileset < TILESETS and all(0 <= part <= 9 for part in tile)):
            raise ValueError("cell (%d, %d): no such tile %d %r" % (column, row, tileset, tile))
        self.cells[row][column] = (tileset, *tile)

    def rows(self) -> dict:
        return {str(row): "".join(EMPTY_CELL if cell is None else "%d%d%d" % cell for cell in cells)
                for row, cells in enumerate(self.cells)}


def group_list(kind: str, groups: dict) -> dict:
    """The robots, objects or sprites of a room: a "General" group, which the game skips, that
    counts them, then one group per item."""
    return {"General": {kind + " Count": len(groups)}, **groups}


class Room:
    def __init__(self, x: int, y: int, script: str, settings: dict, tilesets: list, tiles: TileMap,
                 robots: dict = None, objects: dict = None, sprites: dict = None):
        if len(tilesets) != TILESETS:
            raise ValueError("room %d,%d names %d tilesets" % (x, y, len(tilesets)))
        self.x, self.y = x, y
        self.script = script
        self.settings = settings
        self.tilesets = tilesets
        self.tiles = tiles
        self.robots = robots or {}
        self.objects = objects or {}
        self.sprites = sprites or {}

    @property
    def key(self) -> str:
        return "%d,%d" % (self.x, self.y)

    def entries(self) -> list:
        tiles = {"General": {"Tileset %d" % n: name for n, name in enumerate(self.tilesets)},
                 "Tile Map": self.tiles.rows()}
        texts = [self.script.encode("latin-1"), ini_text({"General": self.settings}), ini_text(tiles),
                 ini_text(group_list("Robot", self.robots)), ini_text(group_list("Object", self.objects)),
                 ini_text(group_list("Sprite", self.sprites))]
        return [(self.key + suffix, data) for suffix, data in zip(SUFFIXES, texts)]


def archive_bytes(entries: list) -> bytes:
    out = bytearray()
    for name, data in entries:
        encoded = name.encode("latin-1")
        if b"\0" in encoded:
            raise ValueError("an entry name cannot hold a 0 byte: %r" % name)
        out += encoded + b"\0" + struct.pack("<I", len(data)) + data
    return bytes(out)
