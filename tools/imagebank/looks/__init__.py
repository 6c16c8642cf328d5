"""What the generated world's bank pictures show.

Every picture is a frame of some type's animation row; its look depends on that type and on the
frame's place (animation, direction, index in the row). A type with a drawing of its own registers
a function with `@looks_for(type names)` that gives the picture's looks, richest first; every
picture ends with the plain box of its owner's colour (placeholder.rows), unless its look is a
collision shape, whose pixels the game tests and which therefore never changes. Pictures of no
registered type are plain boxes, as are the pictures that the game never shows (holders,
references, emitters).

The size of a drawn picture is the table's `size`, else the box around its hot spot and action
point (placeholder.box_size), unless the look itself needs another size (the player, the glyphs,
the room gradient); the hot spots and action points stay those of the tables.
"""
from __future__ import annotations

from dataclasses import dataclass

from ..placeholder import OUTLINE_FROM, box_size, owner_colour
from ..standin import Look

# How long a look is kept when the bank's bytes run short: higher keeps longer.
TEXT = 90
PLAYER = 80
SHOWN = 50            # the objects that the demo world's rooms show
CREATURE = 30         # the other creatures and characters

_LOOKS = {}


@dataclass
class Frame:
    """One bank picture as a frame of a type's row: the first row (in table order) that shows it."""
    number: int
    owners: list
    facts: object
    owner: str = ""
    animation: int = None
    direction: int = None
    index: int = 0
    count: int = 1
    catalogue: object = None
    uses: list = None          # (type, animation, direction) of every row that shows the picture

    @property
    def hot(self) -> tuple:
        return self.facts.hot or (0, 0)

    @property
    def action(self) -> tuple:
        return self.facts.action or (0, 0)

    @property
    def size(self) -> tuple:
        return box_size(self.facts)

    @property
    def phase(self) -> float:
        """The frame's place in its row, 0 up to below 1."""
        return self.index / max(1, self.count)


def centred(frame: Frame) -> tuple:
    """A size whose middle is the hot spot, for pictures that turn or fly about it, or that the
    game places by their middle."""
    width, height = frame.size
    return max(width, 2 * frame.hot[0] + 1), max(height, 2 * frame.hot[1] + 1)


def look(frame: Frame, key: tuple, draw, size: tuple = None, priority: int = SHOWN) -> list:
    """The one look of a picture that `draw(canvas, width, height)` paints, of the frame's size
    or the given one; pictures of one owner with the same key share the drawing."""
    width, height = size or frame.size
    return [Look((frame.owner,) + key + (width, height), width, height, lambda canvas: draw(canvas, width, height),
                 priority)]


def looks_for(*names):
    """Registers a function(frame) -> list of Look for the pictures of these types."""
    def register(function):
        for name in names:
            _LOOKS[name] = function
        return function
    return register


def frames_of(catalogue, numbering) -> list:
    """A Frame per bank picture."""
    frames = [Frame(p.number, p.owners, p.facts, p.owner, catalogue=catalogue, uses=[])
              for p in numbering.pictures]
    seen = set()
    for table in catalogue.tables:
        for row in table.rows:
            for index, ref in enumerate(row.frames):
                number = numbering.number_of[ref]
                frames[number].uses.append((table.name, row.animation, row.direction))
                if number in seen:
                    continue
                seen.add(number)
                frame = frames[number]
                frame.owner, frame.animation, frame.direction = table.name, row.animation, row.direction
                frame.index, frame.count = index, len(row.frames)
    return frames


def plain_box(frame: Frame, width: int = None, height: int = None) -> Look:
    """The box of the owner's colour, outlined from OUTLINE_FROM pixels on."""
    width, height = width or frame.size[0], height or frame.size[1]
    colour = owner_colour("+".join(frame.owners) if frame.owners else "bank")
    solid = frame.facts.look == "solid" or min(width, height) < OUTLINE_FROM

    def draw(canvas):
        canvas.rect(0, 0, width, height, colour)
        if not solid:
            canvas.frame(0, 0, width, height, tuple(c * 3 // 5 for c in colour))
    return Look(("box", colour, width, height, solid), width, height, draw, shape=frame.facts.look == "solid")


def holding_its_points(frame: Frame, look: Look) -> Look:
    """The look on a canvas wide and high enough to hold the picture's hot spot (up to its right
    and bottom edges) and action point (inside), as the bank's records need; the drawing keeps
    its place at the top left."""
    width = max(look.width, frame.hot[0], frame.action[0] + 1)
    height = max(look.height, frame.hot[1], frame.action[1] + 1)
    if (width, height) == (look.width, look.height):
        return look
    return Look(look.key + (width, height), width, height, look.draw, look.priority, look.shape)


def looks_of(frame: Frame) -> list:
    function = _LOOKS.get(frame.owner)
    looks = [holding_its_points(frame, look) for look in function(frame)] if function else []
    if looks and looks[-1].shape:
        return looks
    width, height = (looks[-1].width, looks[-1].height) if looks else (None, None)
    return looks + [plain_box(frame, width, height)]


# The drawings register themselves.
from . import (blocks, counts, creatures, minimap, objects, player, robots, screen, text, twilight,  # noqa: E402,F401
               water)
