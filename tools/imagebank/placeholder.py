"""The pictures of the generated image bank: one small PNG per bank picture.

A placeholder is an opaque box in a colour of its owner type, big enough to hold its hot spot
and action point (or of the size its table gives). Its top-left pixel is the picture's tag: red
is the bank number's low byte, green its high byte and blue 0x5A, so that a pixel read back from
the screen tells which bank picture is shown. A "box" has a darker outline; a "solid" picture is
one flat colour, for the shapes that collision tests rely on (and so is every small box).

A PNG can be padded with a private ancillary chunk so that the next picture starts exactly at
its offset; decoders skip such chunks.
"""
from __future__ import annotations

import struct
import zlib

TAG_BLUE = 0x5A
MIN_SIDE = 8
OUTLINE_FROM = 12            # smaller boxes are one flat colour, which keeps their PNG small
PAD_CHUNK = b"tkPd"          # ancillary, private, safe to copy
CHUNK_OVERHEAD = 12          # length, type and CRC around a chunk's data
SIGNATURE = b"\x89PNG\r\n\x1a\n"

# The encodings tried when a picture must come out a few bytes longer or shorter: PNG row
# filter, deflate level and strategy, and whether the deflate stream is flushed after the first
# row (an empty stored block). The first is the normal one.
ENCODINGS = [(filter_type, level, strategy, flush)
             for flush in (False, True)
             for filter_type in (0, 1, 2, 3, 4)
             for level in (9, 6, 1)
             for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_RLE, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY,
                              zlib.Z_FILTERED)]


def tag(number: int) -> tuple:
    return (number & 255, number >> 8, TAG_BLUE)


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


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def rows(number: int, colour: tuple, width: int, height: int, look: str) -> list:
    """The picture's RGBA rows, top to bottom, without filter bytes."""
    fill = bytes(colour) + b"\xff"
    outlined = look != "solid" and min(width, height) >= OUTLINE_FROM
    edge = bytes(c * 3 // 5 for c in colour) + b"\xff" if outlined else fill
    marker = bytes(tag(number)) + b"\xff"
    middle = edge + fill * (width - 2) + edge if width > 1 else edge
    out = [marker + edge * (width - 1)]
    out.extend([middle] * max(0, height - 2))
    if height > 1:
        out.append(edge * width)
    return out


def paeth(left: int, above: int, corner: int) -> int:
    estimate = left + above - corner
    distances = (abs(estimate - left), abs(estimate - above), abs(estimate - corner))
    return (left, above, corner)[distances.index(min(distances))]


def filtered(row: bytes, previous: bytes, filter_type: int) -> bytes:
    """One row with its PNG filter applied (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth)."""
    if filter_type == 0:
        return b"\x00" + row
    out = bytearray([filter_type])
    for i, value in enumerate(row):
        left = row[i - 4] if i >= 4 else 0
        above = previous[i]
        corner = previous[i - 4] if i >= 4 else 0
        predictor = (left, above, (left + above) // 2, paeth(left, above, corner))[filter_type - 1]
        out.append((value - predictor) & 255)
    return bytes(out)


class Placeholder:
    """The PNG of one bank picture, in any of its encodings."""

    def __init__(self, number: int, owner: str, facts):
        self.number = number
        self.width, self.height = box_size(facts)
        self.look = facts.look or "box"
        self.colour = owner_colour(owner)
        self._encoded = {}

    def encode(self, encoding: int = 0) -> bytes:
        if encoding not in self._encoded:
            self._encoded[encoding] = self._build(*ENCODINGS[encoding])
        return self._encoded[encoding]

    def _build(self, filter_type: int, level: int, strategy: int, flush: bool) -> bytes:
        picture = rows(self.number, self.colour, self.width, self.height, self.look)
        lines = []
        cache = {}
        previous = bytes(len(picture[0]))
        for row in picture:
            key = (row, previous if filter_type >= 2 else None)
            if key not in cache:
                cache[key] = filtered(row, previous, filter_type)
            lines.append(cache[key])
            previous = row
        packer = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
        if flush:
            data = packer.compress(lines[0]) + packer.flush(zlib.Z_SYNC_FLUSH)
            data += packer.compress(b"".join(lines[1:])) + packer.flush()
        else:
            data = packer.compress(b"".join(lines)) + packer.flush()
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def padded(png: bytes, extra: int) -> bytes:
    """The PNG made exactly `extra` bytes longer by a private chunk before IEND (0 or >= 12)."""
    if extra == 0:
        return png
    if extra < CHUNK_OVERHEAD:
        raise ValueError("a padding chunk takes at least %d bytes" % CHUNK_OVERHEAD)
    end = len(png) - CHUNK_OVERHEAD
    return png[:end] + chunk(PAD_CHUNK, bytes(extra - CHUNK_OVERHEAD)) + png[end:]
