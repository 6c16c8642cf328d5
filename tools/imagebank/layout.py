"""Byte layout of the bank: every picture's look, offset, encoding and padding.

Pictures whose offset is fixed (anchors and pictures named by offset) split the bank into
segments. The pictures of a segment follow one another without gaps; the bytes that the segment
has beyond their PNGs are shared out as padding chunks (none, or at least CHUNK_OVERHEAD bytes
each). Every picture starts at its richest look; when a segment's pictures do not fit its bytes,
pictures are made plainer, the lowest priority first (the later picture among equals), until
they do. When the spare bytes cannot be split (a few bytes only), pictures switch to another
encoding of the same pixels until they can.
"""
from __future__ import annotations

from dataclasses import dataclass

from typetables.model import TableError
from .placeholder import CHUNK_OVERHEAD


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


def lay_out(pictures: list, standins: list) -> list:
    """A Slot per picture; pictures[i].offset is the fixed offset or None. Chooses the looks of
    the stand-ins (standins[i] draws picture i)."""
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
            encodings = fit_looks(numbers, standins, room)
        sizes = [len(standins[n].encode(e)) for n, e in zip(numbers, encodings)]
        pads = paddings(room - sum(sizes), len(numbers)) if room is not None else [0] * len(numbers)
        offset = pictures[first].offset
        for n, encoding, size, pad in zip(numbers, encodings, sizes, pads):
            slots[n] = Slot(offset, encoding, pad)
            offset += size + pad
    return slots


def fit_looks(numbers: list, standins: list, room: int) -> list:
    """Makes pictures of the segment plainer until their files fit its bytes; their encodings."""
    total = sum(len(standins[n].encode()) for n in numbers)
    # Candidates in the order they give up their looks: lowest priority first, later pictures
    # first among equals. A picture made plainer comes back with its next look's priority.
    while True:
        if total <= room:
            encodings = fit(numbers, standins, room)
            if encodings is not None:
                return encodings
        candidates = [(standins[n].priority, -n) for n in numbers if standins[n].priority is not None]
        if not candidates:
            raise TableError("bank", "pictures %d to %d do not fit their %d bytes (%d spare)"
                             % (numbers[0], numbers[-1], room, room - total))
        _, negative = min(candidates)
        standin = standins[-negative]
        before = len(standin.encode())
        standin.plainer()
        total += len(standin.encode()) - before


def fit(numbers: list, standins: list, room: int):
    """Encodings that make the segment's PNGs fit its bytes with a padding that can be split, or
    None when no choice of encodings does."""
    encodings = [0] * len(numbers)
    sizes = [len(standins[n].encode()) for n in numbers]
    spare = room - sum(sizes)
    if splittable(spare):
        return encodings
    # Shrink pictures to their smallest encodings until they fit, then nudge one picture.
    for i, n in enumerate(numbers):
        if spare >= 0:
            break
        smallest = min(range(standins[n].count()), key=lambda e: len(standins[n].encode(e)))
        spare += sizes[i] - len(standins[n].encode(smallest))
        sizes[i] = len(standins[n].encode(smallest))
        encodings[i] = smallest
    # The smallest pictures are the quickest to encode anew.
    for i, n in sorted(enumerate(numbers), key=lambda item: (sizes[item[0]], item[1])):
        if splittable(spare):
            return encodings
        for e in range(standins[n].count()):
            nudged = spare + sizes[i] - len(standins[n].encode(e))
            if splittable(nudged):
                spare = nudged
                sizes[i] = len(standins[n].encode(e))
                encodings[i] = e
                break
    return encodings if splittable(spare) else None
