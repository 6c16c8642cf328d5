"""Pictures that cover the screen: the room's background gradient.

The gradient object is drawn over the frame's background colour (the room's "Gradient Top"),
scaled from 256 x 256 pixels to the whole screen, through the colour mixer whose red channel
becomes the room's "Gradient Bottom": its picture is pure red that fades in from transparent at
the top to opaque at the bottom, so the sky runs from the one colour to the other.
"""
from __future__ import annotations

from . import TEXT, Frame, centred, looks_for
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


# The covers are drawn scaled from 128 x 64 pixels to the whole screen (game start).
COVER = (128, 64)


def draw_black(canvas):
    canvas.rect(0, 0, COVER[0], COVER[1], (0, 0, 0))


def draw_vignette(canvas):
    """Drawn with the subtract shader, which darkens the screen by the picture's colour: black in
    the middle, a soft grey towards the corners."""
    width, height = COVER
    for row in range(height):
        for column in range(width):
            dx = (column + 0.5 - width / 2) / (width / 2)
            dy = (row + 0.5 - height / 2) / (height / 2)
            reach = max(0.0, (dx * dx + dy * dy) ** 0.5 - 0.55) / 0.9
            level = min(90, int(reach * reach * 180))
            canvas.set(column, row, (level, level, level, 255))


@looks_for("Blackout_147", "Overlay_166")
def blackout(frame: Frame) -> list:
    if frame.animation != 12:
        return []
    return [Look(("blackout",), COVER[0], COVER[1], draw_black, TEXT)]


@looks_for("Vignette_56")
def vignette(frame: Frame) -> list:
    if frame.animation != 12:
        return []
    return [Look(("vignette",), COVER[0], COVER[1], draw_vignette, TEXT)]


def draw_speech_box(width: int, height: int):
    def draw(canvas):
        canvas.rounded_rect(0, 0, width, height, 8, (24, 28, 44))
        canvas.rounded_rect(2, 2, width - 4, height - 4, 7, (46, 54, 84))
        canvas.rounded_rect(4, 4, width - 8, height - 8, 6, (30, 34, 54))
    return draw


@looks_for("DialogBackground_136")
def speech_box(frame: Frame) -> list:
    """The box is placed by its middle: the portrait, a line's picture and the text stand about
    the hot spot's row, above and below it. It is opaque: nothing of the room shows through."""
    if not frame.direction:
        return []
    width, height = centred(frame)
    return [Look(("speech box", width, height), width, height, draw_speech_box(width, height), TEXT)]


INVENTORY_CELL = 32


def draw_cursor(glow: int):
    def draw(canvas):
        canvas.frame(0, 0, INVENTORY_CELL, INVENTORY_CELL, (250, 220, 120, 120 + glow), 2)
        canvas.frame(2, 2, INVENTORY_CELL - 4, INVENTORY_CELL - 4, (250, 240, 190, 60 + glow // 2))
    return draw


@looks_for("InventoryCursor_128")
def inventory_cursor(frame: Frame) -> list:
    """A frame round the inventory cell, pulsing along its row."""
    if frame.direction != 1:
        return []
    glow = min(135, abs(frame.index % 12 - 6) * 22)
    return [Look(("inventory cursor", glow), INVENTORY_CELL, INVENTORY_CELL, draw_cursor(glow), TEXT)]


# The edge markers lie along the four edges of the screen and lighten what is drawn under them
# through the dodge-blur shader (by their colour): a soft light line two pixels wide.
EDGE_LINES = {"TopEdgeMarker_198": (930, 2), "BottomEdgeMarker_200": (930, 2),
              "LeftEdgeMarker_199": (2, 524), "RightEdgeMarker_201": (2, 524)}
EDGE_LIGHT = (60, 60, 60)


@looks_for(*EDGE_LINES)
def edge_line(frame: Frame) -> list:
    width, height = EDGE_LINES[frame.owner]
    return [Look(("edge line", width, height), width, height,
                 lambda canvas: canvas.rect(0, 0, width, height, EDGE_LIGHT), TEXT)]


# The backing of the achievement pop-up and of the transaction row: a band across the bottom of
# the screen, from (0, 464) down, that darkens towards the bottom edge.
BAND = (930, 60)


def draw_band(canvas):
    width, height = BAND
    for row in range(height):
        canvas.rect(0, row, width, 1, (16, 18, 30, min(200, row * 12)))


@looks_for("AchievementsBackground_204", "TransactionBackground_189")
def pop_up_band(frame: Frame) -> list:
    return [Look(("pop-up band",), BAND[0], BAND[1], draw_band, TEXT)]


# The line under the inventory grid: as wide as its 17 cells, in the colour of the grid's lines.
INVENTORY_LINE = (17 * INVENTORY_CELL + 1, 1)


@looks_for("HorizontalInventoryLine_178")
def inventory_line(frame: Frame) -> list:
    width, height = INVENTORY_LINE
    return [Look(("inventory line",), width, height,
                 lambda canvas: canvas.rect(0, 0, width, height, (120, 130, 160, 200)), TEXT)]
