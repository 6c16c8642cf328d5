"""A bank picture as the generated world draws it: its looks, from the richest drawing down to
the plain box of its owner's colour, and the look that the layout chose for it.

Pictures share their drawings (a walk cycle shows the same few poses many times), and with them
their files: a picture is its drawing and nothing else. The layout starts every picture at its
richest look and makes pictures plainer, the least important first, where the bytes between two
fixed offsets of the bank do not hold them all.
"""
from __future__ import annotations

from dataclasses import dataclass
from typing import Callable

from .pngfile import EncodedPicture


@dataclass(frozen=True)
class Look:
    """One way to draw a picture: `draw(canvas)` paints a width x height canvas. Pictures whose
    looks have the same key share one drawing. A higher priority keeps its look longer when bytes
    run short; a look that is a collision shape is never made plainer."""
    key: tuple
    width: int
    height: int
    draw: Callable
    priority: int = 0
    shape: bool = False


# What a drawing shows around its shape: clear to the eye (alpha 1 of 255) but not to the game's
# pixel collisions, which count every pixel whose alpha is not 0. So a drawn picture collides over
# its whole box, as the plain box did; only a collision shape has truly clear pixels.
SURROUNDINGS = (0, 0, 0, 1)


def drawing(look: Look, canvas_type) -> EncodedPicture:
    """The files of a look's drawing."""
    canvas = canvas_type(look.width, look.height) if look.shape else \
        canvas_type(look.width, look.height, SURROUNDINGS)
    look.draw(canvas)
    return EncodedPicture(look.width, look.height, canvas.rows())


class StandIn:
    def __init__(self, looks: list, drawings: dict, canvas_type):
        """looks: from the richest to the plainest, at least one."""
        self.options = []
        self.priorities = []
        for look in looks:
            if look.key not in drawings:
                drawings[look.key] = drawing(look, canvas_type)
            self.options.append(drawings[look.key])
            self.priorities.append(look.priority)
            if look.shape:
                break
        self.level = 0

    @property
    def width(self) -> int:
        return self.options[self.level].width

    @property
    def height(self) -> int:
        return self.options[self.level].height

    @property
    def priority(self):
        """The priority of the look in use; None when no plainer look is left."""
        if self.level + 1 >= len(self.options):
            return None
        return self.priorities[self.level]

    def plainer(self):
        self.level += 1

    def count(self) -> int:
        return self.options[self.level].count()

    def encode(self, encoding: int = 0) -> bytes:
        return self.options[self.level].encode(encoding)
