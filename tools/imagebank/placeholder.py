"""The pictures of the generated image bank: one small PNG per bank picture.

A placeholder is an opaque box in a colour of its owner type, big enough to hold its hot spot
and action point (or of the size its table gives). A "box" has a darker outline; a "solid"
picture is one flat colour, for the shapes that collision tests rely on (and so is every small
box). A picture carries no mark of its number: what the game shows is its drawing alone.

A PNG can be padded with a private ancillary chunk so that the next picture starts exactly at
its offset; decoders skip such chunks.
"""
from __future__ import annotations

import functools
import zlib

from .pngfile import EncodedPicture, chunk, truecolour_png

MIN_SIDE = 8
OUTLINE_FROM = 12            # smaller boxes are one flat colour, which keeps their PNG small
PAD_CHUNK = b"tkPd"          # ancillary, private, safe to copy
CHUNK_OVERHEAD = 12          # length, type and CRC around a chunk's data


def owner_colour(owner: str) -> tuple:
    """A stable colour per owner type, never too dark or too light to see."""
    value = zlib.crc32(owner.encode("latin-1"))
    return tuple(48 + ((value >> shift) & 0xFF) * 160 // 255 for shift in (0, 8, 16))


def box_size(facts) -> tuple:
    """The size the table gives, else a box that holds the hot spot (centred across) and the
    action point, at least MIN_SIDE on each side."""
    if facts.size is not None:
        return facts.size
    hot_x, hot_y = facts.hot or (0, 0)
    action_x, action_y = facts.action or (0, 0)
    width = max(MIN_SIDE, 2 * hot_x + 1, action_x + 1)
    height = max(MIN_SIDE, hot_y + 1, action_y + 1)
    return width, height


def rows(colour: tuple, width: int, height: int, look: str) -> list:
    """The picture's RGBA rows, top to bottom, without filter bytes."""
    fill = bytes(colour) + b"\xff"
    outlined = look != "solid" and min(width, height) >= OUTLINE_FROM
    edge = bytes(c * 3 // 5 for c in colour) + b"\xff" if outlined else fill
    middle = edge + fill * (width - 2) + edge if width > 1 else edge
    out = [edge * width]
    out.extend([middle] * max(0, height - 2))
    if height > 1:
        out.append(edge * width)
    return out


class Placeholder(EncodedPicture):
    """The box of one bank picture, in any of its encodings."""

    def __init__(self, owner: str, facts, size: tuple = None):
        width, height = size or box_size(facts)
        super().__init__(width, height, rows(owner_colour(owner), width, height, facts.look or "box"))


def box_bytes(owner: str, facts) -> int:
    """The bytes of a picture's plain box in its truecolour file: the numbering's estimate of a
    picture, which the layout then fits with the pictures' real files."""
    return _encoded_box_bytes(owner, *box_size(facts), facts.look or "box")


@functools.lru_cache(maxsize=None)
def _encoded_box_bytes(owner: str, width: int, height: int, look: str) -> int:
    # Many pictures share an owner, a size and a look; each such box is encoded once.
    return len(truecolour_png(width, height, rows(owner_colour(owner), width, height, look)))


def padded(png: bytes, extra: int) -> bytes:
    """The PNG made exactly `extra` bytes longer by a private chunk before IEND (0 or >= 12)."""
    if extra == 0:
        return png
    if extra < CHUNK_OVERHEAD:
        raise ValueError("a padding chunk takes at least %d bytes" % CHUNK_OVERHEAD)
    end = len(png) - CHUNK_OVERHEAD
    return png[:end] + chunk(PAD_CHUNK, bytes(extra - CHUNK_OVERHEAD)) + png[end:]
