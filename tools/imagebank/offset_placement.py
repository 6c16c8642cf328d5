"""Placement of the pictures named by byte offset between two pictures of known offset.

Each picture may take a free number near its proportional place between the two (a window that
widens when nothing fits). A backward pass keeps only the numbers from which the later pictures
can still be placed with their PNGs fitting between the offsets; the forward pass then takes,
picture by picture, the number in the smallest free gap, the nearest to the proportional place
first. Offsets too close for another picture between them so get neighbouring numbers.
"""
from __future__ import annotations

import bisect
import math

from typetables.model import PictureFacts, TableError
from .placeholder import box_bytes

# Bytes assumed for a picture whose owner and look are not known yet, when pictures named by
# offset are placed: more than most placeholders take, so the placement leaves room.
UNKNOWN_PICTURE_BYTES = 160
# The most bytes one picture of the bank spans (its PNG and padding), as in the game's own bank:
# pictures named by offset far apart get enough numbers between them.
MOST_PICTURE_BYTES = 52550


class IntervalPlacer:
    """Places the pictures named by offset that lie between two pictures of known offset."""

    def __init__(self, numbering, before, after, items: list, sizes: list):
        self.numbering = numbering
        self.low, self.high = before.number, after.number
        self.low_offset, self.high_offset = before.offset, after.offset
        self.items = items
        self.own = [self.own_bytes(ref) for _, ref in items]
        # Prefix sums of the estimated bytes over the numbers low..high.
        self.bytes_upto = [0]
        for n in range(self.low, self.high + 1):
            self.bytes_upto.append(self.bytes_upto[-1] + sizes[n])
        self.gap_of = {}
        for start, size in numbering.free_gaps():
            for n in range(max(start, self.low + 1), min(start + size, self.high)):
                self.gap_of[n] = size

    def bytes_between(self, first: int, last: int) -> int:
        """Estimated bytes of the pictures first..last."""
        if last < first:
            return 0
        return self.bytes_upto[last - self.low + 1] - self.bytes_upto[first - self.low]

    def where(self, ref) -> str:
        return self.numbering.first_user(ref).where

    def own_bytes(self, ref) -> int:
        users = sorted(self.numbering.users[ref])
        return box_bytes("+".join(users), self.numbering.facts.get(ref, PictureFacts()))

    def ideal(self, offset: float) -> float:
        return self.low + (offset - self.low_offset) * (self.high - self.low) / (self.high_offset - self.low_offset)

    def follows(self, number: int, number_bytes: int, offset: float, after: int, after_offset: float) -> bool:
        """Whether picture `after` can follow picture `number` with the bytes between them."""
        room = after_offset - offset
        if after - number < math.ceil(room / MOST_PICTURE_BYTES):
            return False
        return number_bytes + self.bytes_between(number + 1, after - 1) <= room

    def reachable(self, window: int) -> list:
        """Per item, the sorted numbers from which every later item still finds a place."""
        count = len(self.items)
        sets = [None] * count
        for i in range(count - 1, -1, -1):
            offset = self.items[i][0]
            centre = int(self.ideal(offset))
            candidates = [n for n in range(max(self.low + 1, centre - window), min(self.high, centre + window + 1))
                          if n in self.gap_of]
            keep = []
            for n in candidates:
                if i == count - 1:
                    ok = self.follows(n, self.own[i], offset, self.high, self.high_offset)
                else:
                    later, later_offset = sets[i + 1], self.items[i + 1][0]
                    k = bisect.bisect_left(later, n + math.ceil((later_offset - offset) / MOST_PICTURE_BYTES))
                    k = max(k, bisect.bisect_right(later, n))
                    ok = k < len(later) and self.follows(n, self.own[i], offset, later[k], later_offset)
                if ok:
                    keep.append(n)
            sets[i] = keep
        return sets

    def place(self):
        free = len(self.gap_of)
        if free < len(self.items):
            raise TableError(self.where(self.items[0][1]), "%d pictures lie between offsets %d and %d, but only "
                             "%d numbers are free between pictures %d and %d"
                             % (len(self.items), self.low_offset, self.high_offset, free, self.low, self.high))
        window = max(16, (self.high - self.low) // 50)
        while True:
            sets = self.reachable(window)
            start_bytes = self.bytes_between(self.low, self.low)
            if any(self.follows(self.low, start_bytes, self.low_offset, n, self.items[0][0]) for n in sets[0]):
                break
            if window > self.high - self.low:
                raise TableError(self.where(self.items[0][1]), "no room between pictures %d and %d for the "
                                 "pictures at offsets %d to %d" % (self.low, self.high, self.items[0][0],
                                                                   self.items[-1][0]))
            window *= 2
        previous, previous_offset, previous_bytes = self.low, self.low_offset, start_bytes
        for i, (offset, ref) in enumerate(self.items):
            best = None
            for n in sets[i]:
                if n <= previous or not self.follows(previous, previous_bytes, previous_offset, n, offset):
                    continue
                score = (self.gap_of[n], abs(n - self.ideal(offset)), n)
                if best is None or score < best:
                    best = score
            number = best[2]
            self.numbering.claim(number, ref, "offset", self.where(ref))
            if ref[0] == "o":
                self.numbering.set_offset(number, ref[1], self.where(ref))
            previous, previous_offset, previous_bytes = number, offset, self.own[i]
