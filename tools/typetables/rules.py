"""Rules that the game's whole set of types keeps: how a class is named and how type ids are given.

A class is named after its display name and the object's number in the authoring project: the
name is split into words at every byte that is not an ASCII letter or digit, each word gets an
upper-case first character, the words are joined, a name that begins with a digit gets "Obj" in
front, and "_" and the number follow. Type ids number the types 1, 2, 3 ... in ascending order of
their project numbers.
"""
from __future__ import annotations

import re

from .model import TableError


def class_name(display_name: bytes, number: int) -> str:
    words = re.findall(rb"[A-Za-z0-9]+", display_name)
    joined = "".join(word[:1].decode("ascii").upper() + word[1:].decode("ascii") for word in words)
    if joined[:1].isdigit():
        joined = "Obj" + joined
    return "%s_%d" % (joined, number)


def project_number(type_name: str) -> int:
    return int(type_name.rsplit("_", 1)[1])


def check_game(catalogue):
    """Every class is named by the rule, and the ids are 1 to N in the order of the numbers."""
    for table in catalogue.tables:
        expected = class_name(table.display_name, project_number(table.name))
        if table.name != expected:
            raise TableError(table.where, "the display name %r with number %d makes the class %s, not %s"
                             % (table.display_name.decode("latin-1"), project_number(table.name), expected,
                                table.name))
    ordered = sorted(catalogue.tables, key=lambda table: project_number(table.name))
    for expected_id, table in enumerate(ordered, start=1):
        if table.type_id != expected_id:
            raise TableError(table.where, "%s has id %d, but its number gives it id %d (ids count 1, 2, "
                             "3 ... in the order of the project numbers)" % (table.name, table.type_id,
                                                                            expected_id))
