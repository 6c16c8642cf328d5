"""The minimap's tiles: the game pastes one per explored room of a save slot, 6 pixels apart,
and then marks the room the slot was saved in. A tile is a 5-pixel square of parchment, so that
the rooms show as a small grid; the marked room is red with a white middle. Both are centred on
their hot spot (2, 2), which the game's table fixes."""
from __future__ import annotations

from . import TEXT, Frame, looks_for
from ..standin import Look

TILE = 5
EXPLORED = ((214, 204, 164), (150, 138, 104))
SAVED_HERE = ((232, 84, 62), (140, 40, 30))


def draw_tile(fill: tuple, edge: tuple, marked: bool):
    def draw(canvas):
        canvas.rect(0, 0, TILE, TILE, edge)
        canvas.rect(1, 1, TILE - 2, TILE - 2, fill)
        if marked:
            canvas.set(TILE // 2, TILE // 2, (255, 255, 255))
    return draw


@looks_for("MinimapDrawer_194")
def minimap_tile(frame: Frame) -> list:
    if frame.direction != 1:
        return []
    marked = frame.index == 1
    fill, edge = SAVED_HERE if marked else EXPLORED
    return [Look(("minimap tile", marked), TILE, TILE, draw_tile(fill, edge, marked), TEXT)]
