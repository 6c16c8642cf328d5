"""Level objects, shots and effects as simple shapes that tell one kind from another and show
their state (blocks and robots have files of their own).

Switches stand 16 x 16 on the floor below the middle of their cell (their hot spot is their
top-left corner): a lever tipped left or right, a button up or pressed, lit in its colour when on.
The door is a barred gate one cell wide that sinks into the ground frame by frame; the save point
a low rune stone under a column of light; an item's light a beam behind it; lava fills its cell.
Shots are glowing beads and beams, drawn round their hot spots as the rings are; effects are puffs
and sparkles that grow and fade along their rows.

Pictures that the game pastes or tests as obstacles (the door's obstacle shapes) keep their plain
boxes.
"""
from __future__ import annotations

import math

from . import SHOWN, Frame, centred, look, looks_for
from .blocks import SWITCH_COLOURS, TIME_GREEN
from .creatures import colour_of, shade
from ..standin import Look

FLOOR_OBJECT = (16, 16)
LAVA = 32
DOOR_WIDTH = 32


# --- switches ---------------------------------------------------------------------------------

def lever(on: bool, lit: tuple):
    def draw(canvas, width, height):
        canvas.rounded_rect(2, height - 5, width - 4, 5, 2, (120, 110, 100))
        tip_x = width - 3 if on else 2
        canvas.line(width / 2, height - 4, tip_x, 3, (150, 110, 70), 2)
        canvas.ellipse(tip_x + 0.5, 3.5, 2.5, 2.5, lit if on else (170, 60, 50))
    return draw


def button(on: bool, colour: tuple):
    def draw(canvas, width, height):
        canvas.rounded_rect(1, height - 4, width - 2, 4, 1, (110, 106, 100))
        top = height - 7 if on else height - 10
        canvas.rounded_rect(3, top, width - 6, height - 4 - top, 2, colour if on else shade(colour, 0.5))
        if on:
            canvas.rect(5, top + 1, width - 10, 1, shade(colour, 1.5))
    return draw


@looks_for("GreySwitch_94")
def grey_switch(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    on = frame.index == 1
    return look(frame, (on,), lever(on, (120, 220, 120)), FLOOR_OBJECT)


@looks_for("SwitchBlockSwitch_86")
def switch_block_switch(frame: Frame) -> list:
    if frame.direction not in (1, 2):
        return []
    colour = SWITCH_COLOURS[frame.direction]
    on = frame.index == 1
    return look(frame, (colour, on), button(on, colour), FLOOR_OBJECT)


@looks_for("TimeBlockSwitch_110")
def time_block_switch(frame: Frame) -> list:
    if frame.direction not in (1, 2):
        return []
    on = frame.direction == 2
    return look(frame, (on,), button(on, TIME_GREEN), FLOOR_OBJECT)


# --- doors, save points, rings, bells ----------------------------------------------------------

def gate(sunk: float, colour: tuple, left: int):
    """The bars of a gate one cell wide, from `left` across."""
    def draw(canvas, width, height):
        top = int(sunk * (height - 2))
        canvas.rect(left, top, DOOR_WIDTH, height - top, shade(colour, 0.6))
        for x in range(left + 2, left + DOOR_WIDTH - 2, 7):
            canvas.rect(x, top, 3, height - top, colour)
        canvas.rect(left, top, DOOR_WIDTH, 3, shade(colour, 1.3))
        if height - top > 12:
            canvas.rect(left, top + (height - top) // 2, DOOR_WIDTH, 2, shade(colour, 1.2))
    return draw


@looks_for("Door_119")
def door(frame: Frame) -> list:
    """A door fills the cell it stands in, about its hot spot: doors side by side make one gate."""
    if frame.animation != 0 or not frame.direction:
        return []
    sunk = round(frame.index / max(1, frame.count - 1) * 12) / 12
    colour = colour_of("door", frame.direction)
    left = frame.hot[0] - DOOR_WIDTH // 2
    return look(frame, (sunk, colour, left), gate(sunk, colour, left))


def save_stone(canvas, width, height):
    """A low rune stone under a column of pale light. The game shows a used save point at a
    quarter of its height, in front of the player who saved there: the stone then sinks to a few
    pixels and the player shows through the light above it."""
    stone = height * 3 // 10
    middle = width / 2
    for row in range(height - stone):
        for column in range(width):
            across = max(0.0, 1 - abs(column + 0.5 - middle) / 7)
            alpha = int((24 + 72 * row / (height - stone)) * across) // 8 * 8
            if alpha:
                canvas.set(column, row, (170, 230, 250, alpha))
    canvas.rounded_rect(1, height - stone, width - 2, stone, 4, (128, 128, 140))
    canvas.rounded_rect(3, height - stone + 2, width - 6, stone - 3, 3, (150, 150, 160))
    rune_y = height - stone / 2
    canvas.ellipse(middle, rune_y, 4, 4, (120, 230, 250, 200))
    canvas.ring(middle, rune_y, 4, 1.5, (60, 160, 220))


@looks_for("SavePoint_120")
def save_point(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    return look(frame, (), save_stone)


def item_light(phase: float):
    """A soft beam of light rising from the floor behind an item, with motes drifting up it."""
    def draw(canvas, width, height):
        middle = width / 2
        for row in range(height):
            rise = 1 - row / height
            canvas.rect(int(middle - 5), row, 10, 1, (255, 240, 170, 12 + int(60 * (1 - rise))))
            canvas.rect(int(middle - 2), row, 4, 1, (255, 248, 210, 20 + int(90 * (1 - rise))))
        for mote in range(3):
            y = (height - 1 - ((phase + mote / 3) % 1) * height)
            x = middle + 4 * math.sin((phase + mote / 3) * 2 * math.pi)
            canvas.rect(int(x), int(y), 1, 1, (255, 250, 220, 200))
    return draw


@looks_for("ItemLight_168")
def item_lights(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    phase = round(frame.phase * 12) / 12
    return look(frame, (phase,), item_light(phase))


def ring(colour: tuple, thickness: float):
    def draw(canvas, width, height):
        radius = min(width, height) / 2 - 0.5
        canvas.ring(width / 2, height / 2, radius, thickness, colour)
    return draw


@looks_for("BouncyRing_118", "PlayerInteractionRing_142")
def rings(frame: Frame) -> list:
    if frame.direction == 0 and frame.owner == "BouncyRing_118":
        return []
    width, height = centred(frame)
    if frame.owner == "BouncyRing_118":
        # The ring turns about its middle and bounces the player its pixels touch: only its band
        # is solid, a little inside the picture, so that it passes over a player walking beneath.
        radius = min(width, height) / 2 - 2.5
        return [Look((frame.owner, width, height), width, height,
                     lambda canvas: canvas.ring(width / 2, height / 2, radius, 3, (250, 200, 90)), SHOWN, shape=True)]
    colour = (250, 200, 90) if frame.direction == 1 else (200, 200, 210, 150)
    return look(frame, (frame.direction == 1,), ring(colour, 1.5), (width, height))


def orb(colour: tuple):
    def draw(canvas, width, height):
        radius = min(width, height) / 2
        canvas.ellipse(width / 2, height / 2, radius, radius, (*colour, 90))
        canvas.ellipse(width / 2, height / 2, radius * 0.6, radius * 0.6, colour)
        canvas.ellipse(width / 2 - radius * 0.2, height / 2 - radius * 0.2, radius * 0.2, radius * 0.2,
                       (255, 255, 240))
    return draw


@looks_for("Orb_70")
def orbs(frame: Frame) -> list:
    if not frame.direction:
        return []
    colour = colour_of("orb", frame.direction)
    return look(frame, (colour,), orb(colour))


def spiral(turn: float):
    def draw(canvas, width, height):
        for step in range(60):
            angle = step * 0.25 + turn
            radius = step / 60 * min(width, height) / 2
            canvas.set(int(width / 2 + radius * math.cos(angle)), int(height / 2 + radius * math.sin(angle)),
                       (170, 120, 240))
    return draw


@looks_for("WarpSymbol_174")
def warp_symbol(frame: Frame) -> list:
    turn = round(frame.phase * 8) / 8 * 2 * math.pi
    return look(frame, (turn,), spiral(turn))


def bell_shape(canvas, width, height):
    middle = width / 2
    canvas.polygon([(middle - 4, 2), (middle + 4, 2), (width - 1, height - 3), (0, height - 3)], (210, 170, 60))
    canvas.rect(0, height - 3, width, 2, (170, 130, 40))
    canvas.ellipse(middle, height - 1, 2, 1.5, (120, 90, 30))


@looks_for("Bell_93")
def bell(frame: Frame) -> list:
    if frame.animation != 12:
        return []
    return look(frame, (), bell_shape, FLOOR_OBJECT)


# --- hazards ----------------------------------------------------------------------------------

def lava_cell(phase: float):
    def draw(canvas, width, height):
        canvas.rect(0, 0, width, height, (210, 70, 20))
        for x in range(width):
            crest = 3 + 2 * math.sin((x / width + phase) * 2 * math.pi * 2)
            canvas.rect(x, 0, 1, int(crest), (250, 170, 40))
        for i in range(3):
            canvas.ellipse((i * 11 + phase * 32) % width, height * 0.6, 2, 1.5, (250, 200, 60))
    return draw


@looks_for("Lava_64")
def lava(frame: Frame) -> list:
    if frame.direction not in (1, 2):
        return []
    phase = round(frame.phase * 8) / 8
    return look(frame, (phase,), lava_cell(phase), (LAVA, LAVA))


# --- shots and effects ------------------------------------------------------------------------

def bead(colour: tuple):
    def draw(canvas, width, height):
        canvas.ellipse(width / 2, height / 2, width / 2, height / 2, (*colour, 120))
        canvas.ellipse(width / 2, height / 2, width / 3, height / 3, shade(colour, 1.5))
    return draw


def beam(colour: tuple):
    def draw(canvas, width, height):
        canvas.rect(0, height // 2 - 2, width, 4, (*colour, 140))
        canvas.rect(0, height // 2 - 1, width, 2, shade(colour, 1.6))
    return draw


@looks_for("PlasmaPulseBullet_33", "ElectricBullet_89", "GhostBullet_103", "HeatSeekerBullet_117",
           "RobotKillerBullet_80", "DropAndShapeShifterBullet_98", "LAZA_254", "ElectricalImpulse_95")
def shots(frame: Frame) -> list:
    """A shot flies about its hot spot: its bead is drawn round it."""
    colour = colour_of(frame.owner)
    return look(frame, (colour,), bead(colour), centred(frame))


@looks_for("LaserBullet_72")
def laser(frame: Frame) -> list:
    return look(frame, (), beam((240, 60, 60)))


def puff(colour: tuple, grown: float):
    def draw(canvas, width, height):
        radius = min(width, height) / 2 * (0.4 + 0.6 * grown)
        canvas.ellipse(width / 2, height / 2, radius, radius, (*colour, int(220 - 150 * grown)))
    return draw


@looks_for("GlowSmokeEffect_55", "OneshotEffect_74", "NonTimeEffect_190", "Fairy_115")
def effects(frame: Frame) -> list:
    grown = round(frame.phase * 6) / 6
    colour = colour_of("effect", frame.owner, frame.animation)
    return look(frame, (colour, grown), puff(colour, grown))


def striker(canvas, width, height):
    """A rod from the pivot (the hot spot, bottom middle) up to a hammer head."""
    middle = width // 2
    canvas.rect(middle - 1, 8, 2, height - 8, (120, 90, 50))
    canvas.rounded_rect(middle - 7, 0, 14, 10, 3, (170, 130, 60))


@looks_for("BellHitDevice_159")
def bell_striker(frame: Frame) -> list:
    if frame.animation != 12:
        return []
    return look(frame, (), striker)
