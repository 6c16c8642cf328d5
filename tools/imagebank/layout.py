"""Byte layout of the bank: every picture's offset, encoding and padding.

Pictures whose offset is fixed (anchors and pictures named by offset) split the bank into
segments. The pictures of a segment follow one another without gaps; the bytes that the segment
has beyond their PNGs are shared out as padding chunks (none, or at least CHUNK_OVERHEAD bytes
each). When the spare bytes of a segment cannot be split that way (a few bytes only, or too
few), pictures of the segment switch to another encoding of the same pixels until they can.
"""
from __future__ import annotations

from dataclasses import dataclass

from typetables.model import TableError
from .placeholder import CHUNK_OVERHEAD, ENCODINGS, Placeholder


@dataclass
class Slot:
    offset: int
    encoding: int
    padding: int


def splittable(spare: int) -> bool:
    return spare == 0 or spare >= CHUNK_OVERHEAD


def paddings(spare: int, count: int) -> list:
    """Padding per picture: even shares of at least CHUNK_OVERHEAD bytes, the rest on the first."""
    if spare == 0:
        return [0] * count
    share = spare // count
    if share >= CHUNK_OVERHEAD:
        result = [share] * count
    else:
        padded = spare // CHUNK_OVERHEAD
        result = [CHUNK_OVERHEAD] * padded + [0] * (count - padded)
    result[0] += spare - sum(result)
    return result


def lay_out(pictures: list, placeholders: list) -> list:
    """A Slot per picture; pictures[i].offset is the fixed offset or None."""
    fixed = [p.number for p in pictures if p.offset is not None]
    slots = [None] * len(pictures)
    segments = list(zip(fixed, fixed[1:] + [None]))
    for first, end in segments:
        numbers = list(range(first, end if end is not None else len(pictures)))
        encodings = [0] * len(numbers)
        if end is None:
            room = None
        else:
            room = pictures[end].offset - pictures[first].offset
            encodings = fit(numbers, placeholders, room)
        sizes = [len(placeholders[n].encode(e)) for n, e in zip(numbers, encodings)]
        pads = paddings(room - sum(sizes), len(numbers)) if room is not None else [0] * len(numbers)
        offset = pictures[first].offset
        for n, encoding, size, pad in zip(numbers, encodings, sizes, pads):
            slots[n] = Slot(offset, encoding, pad)
            offset += size + pad
    return slots


def fit(numbers: list, placeholders: list, room: int) -> list:
    """Encodings that make the segment's PNGs fit its bytes with a padding that can be split."""
    encodings = [0] * len(numbers)
    sizes = [len(placeholders[n].encode()) for n in numbers]
    spare = room - sum(sizes)
    if splittable(spare):
        return encodings
    # Shrink pictures to their smallest encodings until they fit, then nudge one picture.
    for i, n in enumerate(numbers):
        if spare >= 0:
            break
        smallest = min(range(len(ENCODINGS)), key=lambda e: len(placeholders[n].encode(e)))
        spare += sizes[i] - len(placeholders[n].encode(smallest))
        sizes[i] = len(placeholders[n].encode(smallest))
        encodings[i] = smallest
    for i, n in enumerate(numbers):
        if splittable(spare):
            return encodings
        for e in range(len(ENCODINGS)):
            nudged = spare + sizes[i] - len(placeholders[n].encode(e))
            if splittable(nudged):
                spare = nudged
                sizes[i] = len(placeholders[n].encode(e))
                encodings[i] = e
                break
    if not splittable(spare):
        raise TableError("bank", "pictures %d to %d do not fit their %d bytes (%d spare)"
                         % (numbers[0], numbers[-1], room, spare))
    return encodings


def make_placeholders(pictures: list) -> list:
    return [Placeholder(p.number, p.owner, p.facts) for p in pictures]
