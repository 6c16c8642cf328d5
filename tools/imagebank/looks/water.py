"""Water: the cells of a pool, the ripples drawn over them and the splash.

The water and its ripples fill the 32-pixel cell that the game centres them on. On a surface cell
(directions 2 and 3) the game takes the instance's place, the middle of the cell, for the water's
surface: there the water fills the lower half of the cell under a bright wavy surface line;
the other cells are water through and through. The water and the splash are drawn with the
additive blend, so their colour is light added to what lies behind them: a translucent blue that
deepens downwards, with bands of light drifting along the row. The ripples are drawn with the
offset shader, whose red channel pushes what lies behind sideways (128 pushes nothing): a wave
that runs down the water. The game places a splash 10 pixels below a surface: it throws drops up
from the surface line and lets them fall back, with bubbles under it.
"""
from __future__ import annotations

import math

from . import SHOWN, Frame, look, looks_for

CELL = (32, 32)
SURFACE_DIRECTIONS = (2, 3)
STILL_DIRECTIONS = (5, 6)
PHASES = 8
WATER = (40, 110, 200)
LIGHT = (120, 190, 255)
SURFACE = (200, 240, 255)
DROP = (190, 230, 255)
# The splash: its size, and its surface line 10 pixels above its hot spot (the bottom edge).
SPLASH = (32, 36)
SPLASH_SURFACE = 26
SPLASH_PHASES = 12
# Each drop: how far across it lands and how high it rises, in pixels.
SPLASH_DROPS = ((-13.0, 14.0), (-6.0, 22.0), (0.0, 25.0), (7.0, 20.0), (13.0, 12.0))


def water_cell(phase: float, surface: bool):
    def draw(canvas, width, height):
        top = height // 2 if surface else 0
        for row in range(top, height):
            depth = (row - top) / (height - 1 - top)
            canvas.rect(0, row, width, 1, (*WATER, int(70 + 60 * depth)))
        for band in range(3):
            y0 = top + 4 + band * (height - top - 6) / 3
            for x in range(width):
                y = y0 + 1.5 * math.sin((x / width + phase + band / 3) * 2 * math.pi)
                canvas.set(x, int(y), (*LIGHT, 90))
        if surface:
            for x in range(width):
                crest = 1.5 + 1.2 * math.sin((x / width + phase) * 2 * math.pi * 2)
                canvas.rect(x, top, 1, int(round(crest)) + 1, (*SURFACE, 190))
    return draw


def ripples(phase: float, surface: bool):
    """Rows pushed to and fro in a wave that runs down the water, in a few steps of push."""
    def draw(canvas, width, height):
        for row in range(height // 2 if surface else 0, height):
            push = round(3 * math.sin((row / height + phase) * 2 * math.pi))
            canvas.rect(0, row, width, 1, (128 + 16 * push, 128, 0, 140))
    return draw


def splash(phase: float):
    """Drops thrown up from the middle of the surface line, each on its own arc."""
    def draw(canvas, width, height):
        middle = width / 2
        for across, rise in SPLASH_DROPS:
            x = middle + across * phase
            y = SPLASH_SURFACE - rise * 4 * phase * (1 - phase)
            canvas.ellipse(x, y, 1.6, 2.0, (*DROP, 220))
        foam = 3 + 6 * phase
        canvas.ellipse(middle, SPLASH_SURFACE, foam, 1.5, (*SURFACE, int(160 * (1 - phase)) + 40))
        for bubble in range(3):
            rise = (phase + bubble / 3) % 1
            canvas.ellipse(middle - 5 + 5 * bubble, height - 2 - rise * (height - 3 - SPLASH_SURFACE), 1.2, 1.2,
                           (*LIGHT, 150))
    return draw


def stepped_phase(frame: Frame, steps: int) -> float:
    return round(frame.phase * steps) % steps / steps


@looks_for("WaterObjects_73")
def water(frame: Frame) -> list:
    phase = 0.0 if frame.direction in STILL_DIRECTIONS else stepped_phase(frame, PHASES)
    surface = frame.direction in SURFACE_DIRECTIONS
    if frame.animation == 12:
        return look(frame, ("water", phase, surface), water_cell(phase, surface), CELL, SHOWN)
    if frame.animation == 13:
        return look(frame, ("ripples", phase, surface), ripples(phase, surface), CELL, SHOWN)
    if frame.animation == 14:
        phase = stepped_phase(frame, SPLASH_PHASES)
        return look(frame, ("splash", phase), splash(phase), SPLASH, SHOWN)
    return []
