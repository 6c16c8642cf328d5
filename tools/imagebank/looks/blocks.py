"""Blocks: the switch and time blocks, the blocks that react to the player, and the conductor
and danger sync blocks.

Switch and time blocks fill their cell about its centre, where the game turns them by quarter
turns and removes their obstacle paste: riveted blocks, alike on every side, with a button
(switch blocks, red or blue like their switches) or a clock face (time blocks, green like the
green switch) in the middle; a passable block is a dashed outline with a ghost of its emblem.
While the green switch's countdown runs, a dial shows the time left.

The attack, shift and hide blocks stand on the corner of their cell, as small as the obstacle
shapes that the game pastes for them: an iron block with a spike pointing where it strikes, a
stone block that slides out along its side while the player is near (its obstacle lies where
the slide ends), and a pale stone that fades in and out. Conductor and danger sync blocks are
squares in colours of their own that brighten frame by frame.

Pictures that the game pastes as obstacles keep their plain boxes.
"""
from __future__ import annotations

import math

from . import Frame, look, looks_for
from .creatures import colour_of, shade

# Red and blue switches and blocks by their direction; the time blocks and their switch are green.
SWITCH_COLOURS = {1: (220, 60, 60), 2: (70, 110, 230)}
TIME_GREEN = (80, 200, 90)
SMALL = 8                   # the side of the corner blocks and of their obstacle shapes
SHIFT_REACH = 64            # how far a shift block's obstacle lies from its place
IRON = (96, 100, 112)
SPIKE = (214, 74, 52)
STONE = (150, 140, 122)
PALE_STONE = (176, 190, 200)

# The animations that hold the obstacle shapes the game pastes.
OBSTACLE_ANIMATION = {"DangerSyncBlock_209": 12, "HideBlock_114": 13, "ShiftBlock_92": 13, "AttackBlock_91": 14}


def block(colour: tuple):
    def draw(canvas, width, height):
        canvas.rect(0, 0, width, height, colour)
        canvas.frame(0, 0, width, height, shade(colour, 0.6))
    return draw


def riveted_block(colour: tuple, solid: bool, emblem):
    """A block the size of a cell, alike on every side: a rim, four rivets and an emblem in the
    middle. A passable block is its dashed outline with a ghost of the emblem."""
    def draw(canvas, width, height):
        if solid:
            canvas.rect(0, 0, width, height, colour)
            canvas.frame(1, 1, width - 2, height - 2, shade(colour, 1.3), 2)
            canvas.frame(0, 0, width, height, shade(colour, 0.5))
            canvas.frame(5, 5, width - 10, height - 10, shade(colour, 0.8))
            for x in (3, width - 5):
                for y in (3, height - 5):
                    canvas.rect(x, y, 2, 2, shade(colour, 0.55))
            emblem(canvas, width / 2, height / 2, colour, 255)
        else:
            canvas.rect(0, 0, width, height, (*colour, 50))
            for step in range(0, width, 4):
                canvas.rect(step, 0, 2, 1, (*colour, 230))
                canvas.rect(step, height - 1, 2, 1, (*colour, 230))
                canvas.rect(0, step, 1, 2, (*colour, 230))
                canvas.rect(width - 1, step, 1, 2, (*colour, 230))
            emblem(canvas, width / 2, height / 2, colour, 120)
    return draw


def button_emblem(canvas, x, y, colour, alpha):
    """The switch blocks obey the switches of their colour: a round button."""
    canvas.ellipse(x, y, 6, 6, (*shade(colour, 0.55), alpha))
    canvas.ellipse(x, y, 4.5, 4.5, (*shade(colour, 1.4), alpha))


def clock_emblem(canvas, x, y, colour, alpha):
    """The time blocks change with the green switch's countdown: a clock face."""
    canvas.ellipse(x, y, 7, 7, (*shade(colour, 0.45), alpha))
    canvas.ellipse(x, y, 5.5, 5.5, (236, 240, 220, alpha))
    canvas.rect(int(x) - 1, int(y) - 5, 1, 5, (*shade(colour, 0.35), alpha))
    canvas.rect(int(x), int(y) - 1, 4, 1, (*shade(colour, 0.35), alpha))


@looks_for("SwitchBlock_84")
def switch_block(frame: Frame) -> list:
    if frame.direction not in SWITCH_COLOURS:
        return []
    colour = SWITCH_COLOURS[frame.direction]
    solid = frame.index == 0
    return look(frame, (colour, solid), riveted_block(colour, solid, button_emblem))


@looks_for("TimeBlock_109")
def time_block(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    solid = frame.index == 0
    return look(frame, (solid,), riveted_block(TIME_GREEN, solid, clock_emblem))


def dial(filled: float):
    """The time blocks' countdown: a clock dial whose green share is the time left."""
    def draw(canvas, width, height):
        centre, radius = width / 2, width / 2 - 0.5
        canvas.ellipse(centre, centre, radius, radius, shade(TIME_GREEN, 0.4))
        canvas.ellipse(centre, centre, radius - 1.5, radius - 1.5, (236, 240, 220))
        for row in range(height):
            for column in range(width):
                dx, dy = column + 0.5 - centre, row + 0.5 - centre
                turn = (math.atan2(dx, -dy) / (2 * math.pi)) % 1
                if dx * dx + dy * dy <= (radius - 2) ** 2 and turn < filled:
                    canvas.set(column, row, TIME_GREEN)
    return draw


@looks_for("TimeBlockCountdown_111")
def countdown(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    filled = (frame.index + 1) / frame.count
    return look(frame, (filled,), dial(filled))


# --- the blocks on the corners of cells --------------------------------------------------------

def small_stone(canvas, left: int, colour: tuple):
    """An 8-pixel block lit from above, its left edge at `left`."""
    canvas.rect(left, 0, SMALL, SMALL, shade(colour, 0.55))
    canvas.rect(left + 1, 1, SMALL - 2, SMALL - 2, colour)
    canvas.rect(left + 1, 1, SMALL - 2, 1, shade(colour, 1.3))


def spiked(glow: float):
    """An iron block with a spike on the side it strikes (the game turns it to face its way);
    the spike glows hotter as the block attacks."""
    def draw(canvas, width, height):
        canvas.rect(0, 0, 5, SMALL, shade(IRON, 0.55))
        canvas.rect(1, 1, 3, SMALL - 2, IRON)
        canvas.rect(1, 1, 3, 1, shade(IRON, 1.3))
        tip = tuple(int(c + (255 - c) * glow) for c in SPIKE)
        for column, half in ((5, 3), (6, 2), (7, 1)):
            canvas.rect(column, SMALL // 2 - half, 1, 2 * half, tip)
    return draw


def sliding(reach: int):
    """The stone block `reach` pixels out along its side, and the groove it slides in."""
    def draw(canvas, width, height):
        canvas.rect(0, SMALL // 2, SHIFT_REACH + SMALL, 1, (*shade(STONE, 0.6), 90))
        small_stone(canvas, reach, STONE)
        canvas.polygon([(reach + 3, 2), (reach + 6, 4), (reach + 3, 6)], shade(STONE, 0.6))
    return draw


def obstacle(frame: Frame) -> bool:
    return frame.animation is None or frame.animation == OBSTACLE_ANIMATION.get(frame.owner)


@looks_for("AttackBlock_91")
def attack_block(frame: Frame) -> list:
    if obstacle(frame):
        return []
    glow = (frame.index + 1) / frame.count if frame.animation == 13 else 0
    return look(frame, (glow,), spiked(glow), (SMALL, SMALL))


@looks_for("ShiftBlock_92")
def shift_block(frame: Frame) -> list:
    """Frame 0 of the slide rests at the block's place, frame 6 has slid out onto its obstacle."""
    if obstacle(frame):
        return []
    reach = round(SHIFT_REACH * frame.index / max(1, frame.count - 1)) if frame.animation == 12 else 0
    return look(frame, (reach,), sliding(reach), (SHIFT_REACH + SMALL, SMALL))


@looks_for("HideBlock_114")
def hide_block(frame: Frame) -> list:
    if obstacle(frame):
        return []
    return look(frame, (), lambda canvas, width, height: small_stone(canvas, 0, PALE_STONE), (SMALL, SMALL))


@looks_for("ConductorBlock_99", "DangerSyncBlock_209")
def other_block(frame: Frame) -> list:
    if obstacle(frame):
        return []
    colour = colour_of(frame.owner)
    bright = frame.index % 2 == 1
    return look(frame, (bright,), block(shade(colour, 1.3) if bright else colour))
