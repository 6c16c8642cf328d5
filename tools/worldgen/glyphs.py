"""A 5 x 7 pixel font for the labels drawn into the world's pictures (key caps, badges, signs).
Each glyph is seven rows of five pixels, top to bottom, '#' set and '.' clear."""
from __future__ import annotations

WIDTH, HEIGHT = 5, 7

GLYPHS = {
    "A": ".###. #...# #...# ##### #...# #...# #...#",
    "B": "####. #...# #...# ####. #...# #...# ####.",
    "C": ".###. #...# #.... #.... #.... #...# .###.",
    "D": "####. #...# #...# #...# #...# #...# ####.",
    "E": "##### #.... #.... ####. #.... #.... #####",
    "F": "##### #.... #.... ####. #.... #.... #....",
    "G": ".###. #...# #.... #.### #...# #...# .####",
    "H": "#...# #...# #...# ##### #...# #...# #...#",
    "I": ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",
    "J": "..### ...#. ...#. ...#. ...#. #..#. .##..",
    "K": "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    "L": "#.... #.... #.... #.... #.... #.... #####",
    "M": "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    "N": "#...# #...# ##..# #.#.# #..## #...# #...#",
    "O": ".###. #...# #...# #...# #...# #...# .###.",
    "P": "####. #...# #...# ####. #.... #.... #....",
    "Q": ".###. #...# #...# #...# #.#.# #..#. .##.#",
    "R": "####. #...# #...# ####. #.#.. #..#. #...#",
    "S": ".#### #.... #.... .###. ....# ....# ####.",
    "T": "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    "U": "#...# #...# #...# #...# #...# #...# .###.",
    "V": "#...# #...# #...# #...# #...# .#.#. ..#..",
    "W": "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",
    "X": "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    "Y": "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    "Z": "##### ....# ...#. ..#.. .#... #.... #####",
    "0": ".###. #...# #..## #.#.# ##..# #...# .###.",
    "1": "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",
    "2": ".###. #...# ....# ...#. ..#.. .#... #####",
    "3": "##### ...#. ..#.. ...#. ....# #...# .###.",
    "4": "...#. ..##. .#.#. #..#. ##### ...#. ...#.",
    "5": "##### #.... ####. ....# ....# #...# .###.",
    "6": "..##. .#... #.... ####. #...# #...# .###.",
    "7": "##### ....# ...#. ..#.. .#... .#... .#...",
    "8": ".###. #...# #...# .###. #...# #...# .###.",
    "9": ".###. #...# #...# .#### ....# ...#. .##..",
    " ": "..... ..... ..... ..... ..... ..... .....",
    "'": "..#.. ..#.. .#... ..... ..... ..... .....",
    ",": "..... ..... ..... ..... .##.. ..#.. .#...",
    "-": "..... ..... ..... ##### ..... ..... .....",
    ".": "..... ..... ..... ..... ..... .##.. .##..",
    "/": "..... ....# ...#. ..#.. .#... #.... .....",
    ";": "..... .##.. .##.. ..... .##.. ..#.. .#...",
    "=": "..... ..... ##### ..... ##### ..... .....",
    "[": ".###. .#... .#... .#... .#... .#... .###.",
    "\\": "..... #.... .#... ..#.. ...#. ....# .....",
    "]": ".###. ...#. ...#. ...#. ...#. ...#. .###.",
    "`": ".#... ..#.. ...#. ..... ..... ..... .....",
    "*": "..... ..#.. #.#.# .###. #.#.# ..#.. .....",
    "+": "..... ..#.. ..#.. ##### ..#.. ..#.. .....",
    # Arrows, written by their names in labels.
    "<up>": "..#.. .###. #.#.# ..#.. ..#.. ..#.. ..#..",
    "<down>": "..#.. ..#.. ..#.. ..#.. #.#.# .###. ..#..",
    "<left>": "..... ..#.. .#... ##### .#... ..#.. .....",
    "<right>": "..... ..#.. ...#. ##### ...#. ..#.. .....",
}

SPACING = 1


def glyph_names(label: str) -> list:
    """The glyphs of a label: characters, and arrows written as <up>, <down>, <left>, <right>."""
    names, position = [], 0
    while position < len(label):
        if label[position] == "<" and ">" in label[position:]:
            end = label.index(">", position) + 1
            names.append(label[position:end])
            position = end
        else:
            names.append(label[position])
            position += 1
    for name in names:
        if name not in GLYPHS:
            raise KeyError("no glyph for %r in %r" % (name, label))
    return names


def text_size(label: str, scale: int = 1) -> tuple:
    count = len(glyph_names(label))
    return (count * (WIDTH + SPACING) - SPACING) * scale, HEIGHT * scale


def draw_text(canvas, x: int, y: int, label: str, colour: tuple, scale: int = 1):
    """The label with its top-left corner at (x, y), each font pixel a square of scale pixels."""
    for index, name in enumerate(glyph_names(label)):
        rows = GLYPHS[name].split()
        left = x + index * (WIDTH + SPACING) * scale
        for row, bits in enumerate(rows):
            for column, bit in enumerate(bits):
                if bit == "#":
                    canvas.rect(left + column * scale, y + row * scale, scale, scale, colour)


def draw_centred_text(canvas, centre_x: int, centre_y: int, label: str, colour: tuple, scale: int = 1):
    width, height = text_size(label, scale)
    draw_text(canvas, centre_x - width // 2, centre_y - height // 2, label, colour, scale)
