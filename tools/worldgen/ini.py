"""INI texts as the game's reader reads them: "[group]" lines, "key=value" lines and an empty line
after every group. Nothing in the format quotes or escapes, so an item that would read back
differently is refused here instead of being written."""
from __future__ import annotations

import re

MAX_GROUP_NAME = 49                 # longer group names are cut by the reader
SPACE = " \t\n\v\f\r"
COMMENT_AFTER_SPACE = re.compile(r"[ \t\n\v\f\r];")


def number_text(value) -> str:
    """A number as the game writes one: whole numbers without a point, else 6 significant digits."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError("not a number: %r" % (value,))
    if isinstance(value, int):
        return str(value)
    return "%g" % value


def value_text(value) -> str:
    return value if isinstance(value, str) else number_text(value)


def check_item(group: str, key: str, value: str):
    where = "[%s] %s" % (group, key)
    if not group or len(group.encode("latin-1")) > MAX_GROUP_NAME or "]" in group or "\n" in group:
        raise ValueError("%s: the group name does not read back" % where)
    if not key or key != key.strip(SPACE) or "=" in key or key[0] in ";#[":
        raise ValueError("%s: the key does not read back" % where)
    if value != value.strip(SPACE) or "\n" in value or COMMENT_AFTER_SPACE.search(value):
        raise ValueError("%s: the value %r does not read back" % (where, value))


def ini_text(groups: dict) -> bytes:
    """The INI file of {group: {key: value}} in the order given; values are texts or numbers."""
    lines = []
    for group, items in groups.items():
        if not items:
            raise ValueError("[%s]: a group without keys leaves no trace in the file" % group)
        lines.append("[%s]" % group)
        for key, value in items.items():
            text = value_text(value)
            check_item(group, key, text)
            lines.append("%s=%s" % (key, text))
        lines.append("")
    if not lines:
        return b""
    return ("\n".join(lines) + "\n").encode("latin-1")


def numbered(prefix: str, values) -> dict:
    """{prefix 0: first, prefix 1: second, ...}: the numbered lists of the world's files."""
    return {"%s%d" % (prefix, index): value for index, value in enumerate(values)}
