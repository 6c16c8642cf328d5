"""Pictures that cover the screen: the room's background gradient.

The gradient object is drawn over the frame's background colour (the room's "Gradient Top"),
scaled from 256 x 256 pixels to the whole screen, through the colour mixer whose red channel
becomes the room's "Gradient Bottom": its picture is pure red that fades in from transparent at
the top to opaque at the bottom, so the sky runs from the one colour to the other.
"""
from __future__ import annotations

from . import TEXT, Frame, looks_for
from ..standin import Look

GRADIENT = 256


def draw_ramp(canvas):
    for row in range(GRADIENT):
        canvas.rect(0, row, GRADIENT, 1, (255, 0, 0, row * 255 // (GRADIENT - 1)))


@looks_for("GradientBottom_45")
def gradient(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    return [Look(("gradient",), GRADIENT, GRADIENT, draw_ramp, TEXT)]
