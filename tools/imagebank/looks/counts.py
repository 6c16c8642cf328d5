"""Counts of items: the panel of the notice that shows the items gained or lost, and the digits
that count the items in that notice and in the inventory.

The notice's panel has a frame per number of items, one to nine; its hot spot is the middle of
the bottom of the screen, and its action point the top-left corner of the first item's 32-pixel
cell, 3 pixels in from the panel's corner. So a panel of n cells is 32 n + 6 pixels wide and
twice its hot spot's height, with a slot for each item. The game puts a count at the
bottom-right corner of its item's cell: the digits' hot spot is their own bottom-right corner,
so they stand inside the cell.
"""
from __future__ import annotations

from worldgen.glyphs import draw_text, text_size

from . import TEXT, Frame, looks_for
from ..standin import Look

CELL = 32
PANEL = (24, 28, 44, 210)
PANEL_RIM = (90, 100, 130)
SLOT = (46, 54, 84, 230)
GAIN = (190, 255, 170)
LOSS = (255, 130, 110)
COUNT = (250, 250, 240)
OUTLINE = (20, 20, 28)


def draw_panel(cells: int, width: int, height: int):
    def draw(canvas):
        canvas.rounded_rect(0, 0, width, height, 4, PANEL)
        canvas.frame(1, 1, width - 2, height - 2, PANEL_RIM)
        for cell in range(cells):
            canvas.frame(3 + CELL * cell + 1, 4, CELL - 2, CELL - 2, SLOT)
    return draw


@looks_for("TransactionGrid_185")
def transaction_panel(frame: Frame) -> list:
    cells = frame.index + 1
    width, height = 2 * frame.hot[0], 2 * frame.hot[1]
    return [Look(("transaction panel", cells), width, height, draw_panel(cells, width, height), TEXT)]


def count_size(label: str) -> tuple:
    """The label with an outline of one pixel all round."""
    width, height = text_size(label)
    return width + 2, height + 2


def draw_count(label: str, colour: tuple):
    def draw(canvas):
        for dx, dy in ((0, 1), (2, 1), (1, 0), (1, 2), (0, 0), (2, 0), (0, 2), (2, 2)):
            draw_text(canvas, dx, dy, label, OUTLINE)
        draw_text(canvas, 1, 1, label, colour)
    return draw


def count_label(frame: Frame):
    """The text and colour of a count's frame, or None for the pictures never shown."""
    if frame.owner == "InventoryItemCounter_133":
        return (str(frame.index + 2), COUNT) if frame.animation == 12 else None
    if frame.animation == 12:
        return "+%d" % (frame.index + 1), GAIN
    if frame.animation == 13:
        return "-%d" % (frame.index + 1), LOSS
    return None


@looks_for("TransactionItemCounter_188", "InventoryItemCounter_133")
def counts(frame: Frame) -> list:
    label = count_label(frame)
    if label is None:
        return []
    text, colour = label
    width, height = count_size(text)
    return [Look(("count", text, colour), width, height, draw_count(text, colour), TEXT)]
