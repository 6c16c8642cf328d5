"""Reads the bank's anchor file: the picture count and the pictures fixed by number and offset."""
from __future__ import annotations

import re
from dataclasses import dataclass, field
from pathlib import Path

from typetables.model import PictureFacts, TableError
from typetables.parser import joined_lines, parse_facts


@dataclass
class Anchor:
    number: int
    offset: int
    facts: PictureFacts
    where: str


@dataclass
class BankShape:
    size: int = 0
    anchors: list = field(default_factory=list)   # in number order

    @property
    def last_offset(self) -> int:
        return self.anchors[-1].offset


def read_anchors(path) -> BankShape:
    path = Path(path)
    return parse_anchors(path.read_text(encoding="utf-8"), str(path))


def parse_anchors(text: str, source: str) -> BankShape:
    shape = BankShape()
    for number, line in joined_lines(text):
        where = "%s:%d" % (source, number)
        match = re.fullmatch(r"pictures\s+(\d+)", line)
        if match:
            shape.size = int(match.group(1))
            continue
        match = re.fullmatch(r"anchor\s+(\d+)\s+@(\d+)(?:\s*:\s*(.*))?", line)
        if not match:
            raise TableError(where, "pictures N, or anchor NUMBER @OFFSET [: FACTS]")
        facts = parse_facts(match.group(3) or "", where)
        shape.anchors.append(Anchor(int(match.group(1)), int(match.group(2)), facts, where))
    shape.anchors.sort(key=lambda a: a.number)
    if shape.size < 1 or not shape.anchors:
        raise TableError(source, "the bank needs its picture count and at least one anchor")
    first, last = shape.anchors[0], shape.anchors[-1]
    if (first.number, first.offset) != (0, 0) or last.number != shape.size - 1:
        raise TableError(source, "the first anchor is picture 0 at offset 0 and the last is picture %d"
                         % (shape.size - 1))
    for before, after in zip(shape.anchors, shape.anchors[1:]):
        if before.number == after.number or before.offset >= after.offset:
            raise TableError(after.where, "anchors must rise in number and offset together")
    return shape
