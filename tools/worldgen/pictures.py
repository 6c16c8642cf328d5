"""The world's loose pictures: tilesets with their obstacle masks, speaker portraits, decoration,
achievement and dialog pictures and the inventory background.

A tile is 44 x 44 pixels: the 32 x 32 cell it stands for and a border of 6 pixels that overlaps
the neighbouring cells. Masks are opaque exactly over the cell of a solid tile, so that the floor's
surface is the cell's top edge. No picture uses pure black: the game's picture objects that paste
tiles treat black as transparent."""
from __future__ import annotations

import math

from .glyphs import draw_centred_text
from .png import Canvas, noise, shade

TILE = 44
CELL = 32
BORDER = (TILE - CELL) // 2
SOLID = (255, 255, 255)


class Tileset:
    """A tileset picture of columns x rows tiles, its mask, and which of its tiles are solid."""

    def __init__(self, name: str, columns: int, rows: int):
        self.name = name
        self.picture = Canvas(columns * TILE, rows * TILE)
        self.mask = Canvas(columns * TILE, rows * TILE)
        self.solid = set()

    def tile(self, column: int, row: int, draw, solid: bool):
        """draw(canvas, left, top) paints the tile whose top-left corner is (left, top)."""
        draw(self.picture, column * TILE, row * TILE)
        if solid:
            self.solid.add((column, row))
            self.mask.rect(column * TILE + BORDER, row * TILE + BORDER, CELL, CELL, SOLID)


def speckled(canvas, left, top, width, height, colour, seed, spread=0.25):
    for y in range(top, top + height):
        for x in range(left, left + width):
            canvas.set(x, y, shade(colour, 1 - spread / 2 + spread * noise(x, y, seed)))


def earth(canvas, left, top, seed=1):
    speckled(canvas, left, top, TILE, TILE, (112, 78, 52), seed)
    for index in range(3):
        x = left + BORDER + int(noise(index, seed, 5) * (CELL - 4))
        y = top + BORDER + int(noise(seed, index, 6) * (CELL - 4))
        canvas.ellipse(x + 2, y + 2, 2.5, 2, (150, 140, 128))


def grass(canvas, left, top, seed=2, flower=False):
    earth(canvas, left, top, seed)
    canvas.rect(left, top, TILE, BORDER, (0, 0, 0, 0))
    speckled(canvas, left, top + BORDER, TILE, 10, (76, 156, 64), seed + 1)
    for x in range(left, left + TILE, 3):
        height = 3 + int(noise(x, seed, 3) * 5)
        canvas.rect(x, top + BORDER - height, 1, height, (96, 176, 72))
    if flower:
        canvas.ellipse(left + 30, top + BORDER - 4, 3, 3, (236, 210, 80))


def stone(canvas, left, top, seed=3, moss=False):
    speckled(canvas, left, top, TILE, TILE, (128, 128, 136), seed, spread=0.15)
    for y in (top + BORDER + 15, top + BORDER + 31):
        canvas.rect(left, y, TILE, 1, (84, 84, 92))
    canvas.rect(left + 22, top + BORDER, 1, 15, (84, 84, 92))
    canvas.rect(left + 10, top + BORDER + 16, 1, 15, (84, 84, 92))
    if moss:
        canvas.rect(left, top, TILE, BORDER, (0, 0, 0, 0))
        speckled(canvas, left, top + BORDER, TILE, 5, (84, 132, 72), seed + 1)


def tuft(canvas, left, top, seed=4):
    for index in range(7):
        x = left + 10 + index * 4
        height = 8 + int(noise(index, seed) * 12)
        canvas.rect(x, top + TILE - BORDER - height, 2, height, (70, 150, 84))


def hanging_moss(canvas, left, top, seed=5):
    for index in range(8):
        x = left + 6 + index * 4
        length = 6 + int(noise(index, seed) * 20)
        canvas.rect(x, top + BORDER, 2, length, (86, 140, 70))


def tilesets() -> list:
    meadow = Tileset("Meadow", 2, 2)
    meadow.tile(0, 0, grass, solid=True)
    meadow.tile(1, 0, lambda c, x, y: grass(c, x, y, seed=9, flower=True), solid=True)
    meadow.tile(0, 1, earth, solid=True)
    meadow.tile(1, 1, lambda c, x, y: earth(c, x, y, seed=8), solid=True)
    stones = Tileset("Stone", 2, 1)
    stones.tile(0, 0, lambda c, x, y: stone(c, x, y, moss=True), solid=True)
    stones.tile(1, 0, stone, solid=True)
    moss = Tileset("Moss", 2, 1)
    moss.tile(0, 0, tuft, solid=False)
    moss.tile(1, 0, hanging_moss, solid=False)
    return [meadow, stones, moss]


def quobb_portrait() -> Canvas:
    canvas = Canvas(96, 96)
    canvas.ellipse(48, 56, 36, 32, (222, 126, 58))
    canvas.ellipse(48, 62, 24, 18, (240, 176, 112))
    for eye in (34, 62):
        canvas.ellipse(eye, 44, 8, 10, (250, 250, 244))
        canvas.ellipse(eye + 2, 46, 4, 5, (36, 30, 40))
    canvas.rect(40, 70, 16, 3, (120, 56, 30))
    return canvas


def hermit_portrait() -> Canvas:
    canvas = Canvas(96, 96)
    for y in range(8, 92):
        half = (y - 8) * 40 // 84
        canvas.rect(48 - half, y, 2 * half, 1, (92, 84, 120))
    canvas.ellipse(48, 52, 18, 20, (232, 200, 168))
    canvas.ellipse(48, 74, 16, 16, (226, 226, 220))
    for eye in (41, 55):
        canvas.ellipse(eye, 48, 2.5, 3, (40, 36, 44))
    return canvas


def fern() -> Canvas:
    canvas = Canvas(32, 40)
    for frond in range(-2, 3):
        angle = math.radians(90 + frond * 24)
        for step in range(30):
            x = 16 + math.cos(angle) * step * 0.9
            y = 39 - math.sin(angle) * step
            canvas.set(int(x), int(y), (52, 128, 60))
            if step % 4 == 2:
                canvas.ellipse(x, y, 3.5, 1.5, (76, 160, 76))
    return canvas


SIGN = (28, 32)
DUSK_STONE = (22, 34)
CHECKPOINT_FLAG = (22, 44)


def sign() -> Canvas:
    """The switchworks' sign: a board of writing on a post."""
    width, height = SIGN
    canvas = Canvas(width, height)
    canvas.rect(width // 2 - 2, 12, 4, height - 12, (110, 76, 48))
    canvas.rounded_rect(0, 0, width, 16, 3, (168, 124, 80))
    for row, length in ((4, 20), (8, 16), (12, 18)):
        canvas.rect(4, row, length, 1, (96, 66, 44))
    return canvas


def dusk_stone() -> Canvas:
    """The cascade's dusk stone: a dark standing stone carved with a crescent moon."""
    width, height = DUSK_STONE
    canvas = Canvas(width, height)
    canvas.rounded_rect(0, 2, width, height - 2, 7, (70, 64, 92))
    canvas.rounded_rect(2, 4, width - 4, height - 6, 6, (92, 86, 120))
    canvas.ellipse(width / 2, 14, 6, 6, (236, 214, 150))
    canvas.ellipse(width / 2 + 3, 12, 5, 5, (92, 86, 120))
    return canvas


def checkpoint_flag() -> Canvas:
    """The clearing's checkpoint, where a fall brings Quobb back: a pennant on a pole in a stone
    foot."""
    width, height = CHECKPOINT_FLAG
    canvas = Canvas(width, height)
    canvas.rect(4, 2, 3, height - 6, (150, 150, 160))
    canvas.ellipse(5.5, 2, 2.5, 2.5, (236, 214, 120))
    canvas.polygon([(7, 4), (width - 1, 10), (7, 17)], (214, 72, 56))
    canvas.polygon([(7, 7), (width - 7, 10), (7, 14)], (240, 122, 84))
    canvas.rounded_rect(0, height - 6, 12, 6, 2, (128, 128, 140))
    return canvas


def badge(label: str, colour: tuple) -> Canvas:
    canvas = Canvas(48, 48)
    canvas.ellipse(24, 24, 23, 23, shade(colour, 0.6))
    canvas.ellipse(24, 24, 20, 20, colour)
    draw_centred_text(canvas, 24, 24, label, (250, 246, 226), 3)
    return canvas


def signpost() -> Canvas:
    canvas = Canvas(120, 80)
    canvas.rect(56, 30, 8, 50, (110, 76, 48))
    canvas.rounded_rect(8, 8, 104, 30, 4, (168, 124, 80))
    draw_centred_text(canvas, 56, 23, "EAST<right>", (60, 40, 30), 2)
    return canvas


def inventory_background() -> Canvas:
    columns, rows = 17, 6
    canvas = Canvas(columns * CELL, rows * CELL, (30, 34, 46, 220))
    for column in range(columns + 1):
        canvas.rect(column * CELL, 0, 1, rows * CELL, (90, 100, 120, 255))
    for row in range(rows + 1):
        canvas.rect(0, row * CELL, columns * CELL, 1, (90, 100, 120, 255))
    return canvas
