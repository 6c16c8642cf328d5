"""All type tables of the game, resolved and checked against their own `expect` lines.

Resolving expands every row into its frames (taking "list" references from the rows they name),
gathers the picture facts per picture, and checks what a table says about itself: frame counts
of the rows, back-to frames, `expect` lines, and rows declared equal to another type's.
"""
from __future__ import annotations

from .model import ListReference, PictureFacts, TableError, describe

# The lines that every type has.
HEADER_LINES = {"type", "kind", "id", "name"}
ACTIVE_LINES = {"hidden", "projectile", "collision", "start", "value", "string", "meaning", "colour", "shader",
                "parameter", "row", "picture", "pictures", "share", "place", "reserve", "expect"}
# What each kind's construction sets besides its name and id, as table lines.
KIND_LINES = {
    "Active": ACTIVE_LINES,
    "Text": {"hidden", "paragraph", "box", "text colour", "alignment"},
    "ActivePicture": {"hidden", "value", "string", "meaning"},
    "INI": {"store", "value", "string", "meaning"},
    "BinaryArray": {"hidden"},
    "ArrayObject": {"size"},
    "QuickBackdrop": {"fill colour", "box", "colour"},
    "LayerObject": set(),
    "PythonInterpreter": set(),
}
# The lines a kind cannot do without (an Active type's rows and collision are checked apart).
# Lines of another kind are refused, so only an Active type has rows.
REQUIRED_LINES = {
    "Text": ("paragraph", "box", "text colour", "alignment"),
    "ArrayObject": ("size",),
    "QuickBackdrop": ("fill colour", "box", "colour"),
}


class Catalogue:
    def __init__(self, tables: list):
        self.tables = tables
        self.by_name = {}
        for table in tables:
            if table.name in self.by_name:
                raise TableError(table.where, "%s is defined twice (also at %s)"
                                 % (table.name, self.by_name[table.name].where))
            self.by_name[table.name] = table
        self.check_headers()
        for table in tables:
            for row in table.rows:
                self.expand(table, row, [])
        for table in tables:
            self.gather_facts(table)
            self.check_rows(table)
            self.check_shares(table)
            self.check_expects(table)

    def table(self, name: str, where: str):
        if name not in self.by_name:
            raise TableError(where, "no type named %s" % name)
        return self.by_name[name]

    def check_headers(self):
        ids = {}
        for table in self.tables:
            if not table.kind:
                raise TableError(table.where, "%s has no kind" % table.name)
            if table.type_id is None:
                raise TableError(table.where, "%s has no id" % table.name)
            if table.type_id in ids:
                raise TableError(table.where, "id %d is also the id of %s" % (table.type_id, ids[table.type_id]))
            ids[table.type_id] = table.name
            if table.display_name is None:
                raise TableError(table.where, "%s has no name" % table.name)
            self.check_kind_lines(table)
            if table.kind == "Active":
                if table.collision is None:
                    raise TableError(table.where, "%s has no collision line" % table.name)
                if not table.rows:
                    raise TableError(table.where, "%s has no rows" % table.name)

    @staticmethod
    def check_kind_lines(table):
        allowed = KIND_LINES[table.kind] | HEADER_LINES
        for line, where in table.given.items():
            if line not in allowed:
                article = "an" if table.kind[0] in "AEIOU" else "a"
                raise TableError(where, "%s %s type has no %r line" % (article, table.kind, line))
        for line in REQUIRED_LINES.get(table.kind, ()):
            if line not in table.given:
                raise TableError(table.where, "%s has no %s line" % (table.name, line))
        if table.parameters and table.shader is None:
            raise TableError(table.given["parameter"], "shader parameters need a shader line")

    def expand(self, table, row, chain: list):
        if row.frames:
            return row.frames
        key = (table.name, row.animation, row.direction)
        if key in chain:
            raise TableError(row.where, "the list references of this row go round in a circle")
        frames = []
        for token in row.tokens:
            if isinstance(token, ListReference):
                other = self.table(token.type_name, row.where)
                source = other.row_at(token.animation, token.direction)
                if source is None:
                    raise TableError(row.where, "%s has no row %d %d"
                                     % (other.name, token.animation, token.direction))
                frames.extend(self.expand(other, source, chain + [key]))
            else:
                frames.append(token)
        if len(frames) != row.count:
            raise TableError(row.where, "the row says %d frames but lists %d" % (row.count, len(frames)))
        row.frames = frames
        return frames

    def gather_facts(self, table):
        for statement in table.picture_statements:
            if statement.tokens is not None:
                refs = []
                for token in statement.tokens:
                    if isinstance(token, ListReference):
                        raise TableError(statement.facts.where, "a picture line names pictures, not lists")
                    refs.append(token)
            else:
                row = table.row_at(*statement.row)
                if row is None:
                    raise TableError(statement.facts.where, "%s has no row %d %d" % ((table.name,) + statement.row))
                first, last = statement.positions or (0, row.count - 1)
                if not 0 <= first <= last < row.count:
                    raise TableError(statement.facts.where, "frames %d-%d are not in the row" % (first, last))
                refs = row.frames[first:last + 1]
            used = set(table.pictures())
            for ref in refs:
                if ref not in used:
                    raise TableError(statement.facts.where, "%s is no frame of %s" % (describe(ref), table.name))
                if statement.facts.number is not None and ref[0] != "o":
                    raise TableError(statement.facts.where, "only a picture named by offset takes a number")
                old = table.facts.get(ref, PictureFacts())
                table.facts[ref] = old.merged(statement.facts, describe(ref))

    def check_rows(self, table):
        for row in table.rows:
            if not 0 <= row.back_to < row.count:
                raise TableError(row.where, "back-to frame %d is not a frame of the row" % row.back_to)
            if row.min_speed > row.max_speed:
                raise TableError(row.where, "the minimum speed is above the maximum")

    def check_shares(self, table):
        for share in table.shares:
            other = self.table(share.other, share.where)
            if share.animations is None:
                mine = set(table.pictures())
                for token in share.tokens:
                    if isinstance(token, ListReference) or token not in mine:
                        raise TableError(share.where, "%s is no picture of %s" % (token, table.name))
                continue
            for animation in share.animations:
                mine = [r for r in table.rows if r.animation == animation]
                theirs = [r for r in other.rows if r.animation == animation]
                if not mine:
                    raise TableError(share.where, "%s has no animation %d" % (table.name, animation))
                if [row_shape(r) for r in mine] != [row_shape(r) for r in theirs]:
                    raise TableError(share.where, "animation %d differs from that of %s" % (animation, other.name))

    def check_expects(self, table):
        for expect in table.expects:
            if expect.row is not None:
                row = table.row_at(*expect.row)
                if row is None or expect.what != "pictures":
                    raise TableError(expect.where, "only the pictures of an existing row are counted in it")
                found = len(set(row.frames))
            else:
                found = {
                    "rows": len(table.rows),
                    "frames": sum(r.count for r in table.rows),
                    "pictures": len(table.pictures()),
                    "animations": len({r.animation for r in table.rows}),
                }[expect.what]
            if found != expect.count:
                raise TableError(expect.where, "expected %d %s, the table has %d" % (expect.count, expect.what, found))


def row_shape(row) -> tuple:
    return (row.animation, row.direction, row.min_speed, row.max_speed, row.loops, row.back_to,
            tuple(row.frames))
