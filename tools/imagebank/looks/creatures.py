"""Creatures and characters: simple figures that fill their picture's box, stand on its bottom
edge where the hot spot is the feet, face the way their direction says and change pose along
their rows, so that walking, flying, hopping and greeting show.

A character of the NPC type gets a colour per animation (each animation is another character);
the creature kinds differ in shape: beetles on legs (walkers), a kernel that squashes and
stretches (popcorn), a one-eyed blob (shape shifters and the knites' borrowed animations), a
winged moth (flyers), a fish with a tail (the knites' own), a glowing speck (fireflies) and
clumps of reeds swaying in the wind (simple animations). The NPCs, and the scenery whose hot spot
marks its feet, stand at the middle of their cell: they reach down to the cell's floor.
"""
from __future__ import annotations

import math
import zlib

from . import CREATURE, SHOWN, Frame, looks_for
from ..standin import Look

# The creatures laid out like the walkers: direction 8 is the probe pose of their collision tests,
# whose picture is a shape the game tests and so stays the plain box.
WALKER_LAYOUT = {"Walker_144", "InteractWalker_182", "Popcorn_202"}
# The NPCs and the scenery stand at the middle of their cell, this many pixels above its floor.
CELL_MIDDLE = 16
EYE = (250, 250, 244)
PUPIL = (30, 26, 34)
POSES = 6


def shade(colour: tuple, factor: float) -> tuple:
    return tuple(max(1, min(255, int(c * factor))) for c in colour[:3])


def colour_of(*parts) -> tuple:
    """A bright, stable colour for a name."""
    value = zlib.crc32(repr(parts).encode())
    hue = (value % 360) / 60.0
    chroma = 150
    second = chroma * (1 - abs(hue % 2 - 1))
    red, green, blue = [(chroma, second, 0), (second, chroma, 0), (0, chroma, second),
                        (0, second, chroma), (second, 0, chroma), (chroma, 0, second)][int(hue) % 6]
    return tuple(int(60 + c) for c in (red, green, blue))


def plant_colour(animation: int) -> tuple:
    """A green of the plant's own for each scenery animation."""
    value = zlib.crc32(repr(("scenery", animation)).encode())
    return 60 + value % 40, 130 + (value >> 8) % 50, 50 + (value >> 16) % 30


def facing_left(direction) -> bool:
    return direction is not None and 8 < direction % 32 < 24


def pose_of(frame: Frame) -> int:
    return int(frame.phase * POSES) % POSES if frame.count > 1 else 0


def body_box(frame: Frame, width: int, height: int) -> tuple:
    """left, top, right, bottom of the figure: above the hot spot when it marks the feet."""
    hot_x, hot_y = frame.hot
    bottom = hot_y + 1 if height // 2 < hot_y < height else height
    return 0, 0, width, bottom


def standing_in_its_cell(frame: Frame) -> tuple:
    """The size of a figure that the game places at the middle of its cell, by a hot spot in its
    lower half: the figure reaches CELL_MIDDLE pixels below the hot spot, to the cell's floor."""
    width, height = frame.size
    hot_y = frame.hot[1]
    if not height // 2 < hot_y < height:
        return width, height
    return width, hot_y + 1 + CELL_MIDDLE


def eye(canvas, x: float, y: float, size: float, left: bool):
    canvas.ellipse(x, y, size, size * 1.1, EYE)
    canvas.ellipse(x + (-0.4 if left else 0.4) * size, y, size * 0.5, size * 0.6, PUPIL)


def draw_creature(canvas, kind: str, colour: tuple, box: tuple, left: bool, pose: int):
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    centre_x = (x0 + x1) / 2
    outline = shade(colour, 0.5)
    wave = math.sin(pose * 2 * math.pi / POSES)
    front = -1 if left else 1
    if kind == "beetle":
        legs = y1 - max(2, height // 6)
        for i in range(3):
            x = x0 + width * (0.3 + 0.2 * i) + wave * (1 if i % 2 else -1)
            canvas.line(x, legs - 1, x + front, y1 - 1, outline)
        canvas.ellipse(centre_x, y0 + height * 0.55, width * 0.42, height * 0.3, outline)
        canvas.ellipse(centre_x, y0 + height * 0.55, width * 0.38, height * 0.26, colour)
        canvas.line(centre_x, y0 + height * 0.32, centre_x, y0 + height * 0.78, outline)
        eye(canvas, centre_x + front * width * 0.36, y0 + height * 0.45, max(1.2, height * 0.09), left)
    elif kind == "kernel":
        stretch = 1 + 0.15 * wave
        canvas.ellipse(centre_x, y1 - height * 0.4 * stretch, width * 0.42 / stretch, height * 0.4 * stretch, outline)
        canvas.ellipse(centre_x, y1 - height * 0.4 * stretch, width * 0.36 / stretch, height * 0.34 * stretch,
                       colour)
        canvas.ellipse(centre_x - width * 0.1, y1 - height * 0.55, width * 0.1, height * 0.08, shade(colour, 1.4))
        eye(canvas, centre_x + front * width * 0.15, y1 - height * 0.45, max(1.2, height * 0.08), left)
    elif kind == "blob":
        wobble = 0.08 * wave
        canvas.ellipse(centre_x, y0 + height * 0.55, width * (0.45 + wobble), height * (0.43 - wobble), outline)
        canvas.ellipse(centre_x, y0 + height * 0.55, width * (0.4 + wobble), height * (0.38 - wobble), colour)
        eye(canvas, centre_x + front * width * 0.12, y0 + height * 0.45, max(1.5, min(width, height) * 0.16), left)
    elif kind == "moth":
        flap = 0.5 + 0.5 * wave
        for side in (-1, 1):
            canvas.ellipse(centre_x + side * width * 0.25, y0 + height * (0.45 - 0.15 * flap),
                           width * 0.22, height * (0.2 + 0.2 * flap), (*shade(colour, 1.3), 220))
        canvas.ellipse(centre_x, y0 + height * 0.55, width * 0.12, height * 0.32, outline)
        eye(canvas, centre_x + front * width * 0.06, y0 + height * 0.3, max(1.0, height * 0.07), left)
    elif kind == "fish":
        canvas.polygon([(centre_x - front * width * 0.5, y0 + height * 0.15),
                        (centre_x - front * width * 0.28, y0 + height * 0.5),
                        (centre_x - front * width * 0.5, y0 + height * 0.85)], outline)
        canvas.ellipse(centre_x + front * width * 0.05, y0 + height * 0.5, width * 0.38, height * (0.38 + 0.05 * wave),
                       colour)
        eye(canvas, centre_x + front * width * 0.25, y0 + height * 0.42, max(1.2, height * 0.12), left)
    elif kind == "speck":
        canvas.ellipse(centre_x, y0 + height / 2, width * 0.5, height * 0.5, (*shade(colour, 1.5), 90))
        canvas.ellipse(centre_x, y0 + height / 2, width * 0.25, height * 0.25, shade(colour, 1.7))
    elif kind == "person":
        head = max(2.0, min(width * 0.2, height * 0.2))
        robe_top = y0 + head * 2.2
        canvas.polygon([(centre_x - width * 0.1, robe_top), (centre_x + width * 0.1, robe_top),
                        (centre_x + width * 0.32, y1), (centre_x - width * 0.32, y1)], colour)
        arm = robe_top + (y1 - robe_top) * 0.3
        canvas.line(centre_x + front * width * 0.12, arm, centre_x + front * width * 0.4, arm - wave * head * 1.5,
                    outline, 2)
        canvas.ellipse(centre_x, y0 + head * 1.1, head, head * 1.1, (232, 200, 168))
        canvas.rect(int(centre_x + front * head * 0.5), int(y0 + head), 1, 1, PUPIL)
    else:                                   # a clump of reeds that sways, rooted on the bottom edge
        root_x = centre_x
        for i in range(7):
            lean = (i - 3) / 3
            top_x = root_x + lean * width * 0.3 + wave * width * 0.08 * (0.5 + abs(lean))
            top_y = y0 + height * (0.15 + 0.25 * abs(lean) + 0.05 * (i % 2))
            canvas.line(root_x + lean * 3, y1 - 1, top_x, top_y, colour if i % 2 else shade(colour, 0.75), 2)
            if i % 3 == 0:
                canvas.ellipse(top_x, top_y, 1.8, 3.2, shade(colour, 0.55))


def is_probe(frame: Frame) -> bool:
    return any(owner in WALKER_LAYOUT and direction == 8 for owner, _, direction in frame.uses)


def creature_look(frame: Frame, kind: str, colour: tuple, priority: int, size: tuple = None,
                  on_the_floor: bool = False) -> list:
    """on_the_floor: the figure stands on its picture's bottom edge, below the hot spot."""
    if is_probe(frame):
        return []
    width, height = size or frame.size
    box = (0, 0, width, height) if on_the_floor else body_box(frame, width, height)
    left = facing_left(frame.direction)
    pose = pose_of(frame)
    key = ("creature", kind, colour, width, height, box, left, pose)
    return [Look(key, width, height, lambda canvas: draw_creature(canvas, kind, colour, box, left, pose), priority)]


@looks_for("NPC_143")
def npc(frame: Frame) -> list:
    if frame.animation == 0:
        return []
    priority = SHOWN if frame.animation == 12 else CREATURE
    return creature_look(frame, "person", colour_of("npc", frame.animation), priority,
                         standing_in_its_cell(frame), on_the_floor=True)


@looks_for("Walker_144", "InteractWalker_182")
def walker(frame: Frame) -> list:
    return creature_look(frame, "beetle", colour_of(frame.owner, frame.animation), SHOWN)


@looks_for("Popcorn_202")
def popcorn(frame: Frame) -> list:
    return creature_look(frame, "kernel", (236, 206, 120), SHOWN)


@looks_for("ShapeShifter_145")
def shape_shifter(frame: Frame) -> list:
    return creature_look(frame, "blob", colour_of("shape shifter", frame.animation), SHOWN)


@looks_for("DODUDOZUV_213")
def knite(frame: Frame) -> list:
    return creature_look(frame, "fish", (96, 176, 200), SHOWN)


@looks_for("Flyer_149")
def flyer(frame: Frame) -> list:
    return creature_look(frame, "moth", colour_of("flyer", frame.animation), SHOWN, size=(16, 16))


@looks_for("Firefly_151")
def firefly(frame: Frame) -> list:
    return creature_look(frame, "speck", (240, 220, 90), SHOWN)


@looks_for("SimpleAnimation_148")
def scenery(frame: Frame) -> list:
    """The reeds of animation 12 grow in the meadow."""
    size = standing_in_its_cell(frame)
    priority = SHOWN if frame.animation == 12 else CREATURE
    return creature_look(frame, "plant", plant_colour(frame.animation), priority, size,
                         on_the_floor=size != frame.size)
