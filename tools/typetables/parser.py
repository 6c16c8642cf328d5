"""Reads object type tables (the format is described in FORMAT.md) into TypeTable records."""
from __future__ import annotations

import re
from pathlib import Path

from .model import (TEXT_SOURCES, Expect, ListReference, ParagraphSource, Placement, PictureFacts,
                    PictureStatement, Row, Share, TableError, TypeTable, Value, new_ref, number_ref,
                    offset_ref)

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
NUMBER = r"-?\d+(?:\.\d+)?"
QUOTED = r'"(?:[^"\\]|\\.)*"'

# How the generated world draws a picture: a box in the owner's colour, or a solid shape that
# collision tests can rely on.
LOOKS = ("box", "solid")
KINDS = ("Active", "Text", "ActivePicture", "INI", "BinaryArray", "ArrayObject", "QuickBackdrop",
         "LayerObject", "PythonInterpreter")


def parse_files(paths) -> list:
    tables = []
    for path in sorted(Path(p) for p in paths):
        tables.extend(parse_text(path.read_text(encoding="utf-8"), str(path)))
    return tables


def parse_text(text: str, source: str) -> list:
    tables = []
    current = None
    auto_labels = {}
    for number, line in joined_lines(text):
        where = "%s:%d" % (source, number)
        keyword, _, rest = line.partition(" ")
        rest = rest.strip()
        if keyword == "type":
            if not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*_\d+", rest):
                raise TableError(where, "a type is named Name_number, not %r" % rest)
            current = TypeTable(name=rest, where=where, source=source)
            tables.append(current)
            continue
        if current is None:
            raise TableError(where, "%r before the first type line" % keyword)
        LineReader(current, where, auto_labels).read(keyword, rest)
    return tables


# Names that C++ keeps for itself, which a value or string name cannot take.
CPP_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "not", "nullptr", "operator", "or", "private", "protected", "public", "register",
    "return", "short", "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "true",
    "try", "typedef", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while",
}

# The fields of the engine's object classes (FrameObject, Active, ActivePicture) that event code
# reads through a generated class: a value named like one would hide it there.
ENGINE_MEMBERS = {
    "name", "x", "y", "width", "height", "direction", "type_id", "values", "strings", "blend_color",
    "layer_index", "visible", "frame", "shader", "destroying", "animation_table", "animation",
    "animation_direction", "frame_index", "forced_frame", "forced_speed", "forced_direction",
    "animation_counter", "angle", "collision", "x_scale", "y_scale", "action_offset_x", "action_offset_y",
    "box_only", "stopped", "image", "cached_image", "flip_x", "file_name", "transparent_color",
    "use_transparent",
}


def line_name(keyword: str) -> str:
    """The name under which a line is checked against its type's kind: the keyword, or the two
    words of "text colour" and "fill colour"."""
    if keyword in ("text", "fill"):
        return keyword + " colour"
    return keyword


def parse_facts(text: str, where: str) -> PictureFacts:
    """hot X Y, action X Y, size W H, look LOOK, number N: what a bank record holds."""
    facts = PictureFacts(where=where)
    words = text.replace(",", " ").split()
    i = 0
    while i < len(words):
        word = words[i]
        if word in ("hot", "action", "size") and i + 2 < len(words) and all(
                re.fullmatch(r"-?\d+", w) for w in words[i + 1:i + 3]):
            setattr(facts, word, (int(words[i + 1]), int(words[i + 2])))
            i += 3
        elif word == "look" and i + 1 < len(words) and words[i + 1] in LOOKS:
            facts.look = words[i + 1]
            i += 2
        elif word == "number" and i + 1 < len(words) and words[i + 1].isdigit():
            facts.number = int(words[i + 1])
            i += 2
        else:
            raise TableError(where, "unknown picture fact %r (hot X Y, action X Y, size W H, look %s, number N)"
                             % (" ".join(words[i:i + 3]), "|".join(LOOKS)))
    if facts.size is not None and min(facts.size) < 1:
        raise TableError(where, "a size is at least 1 by 1")
    return facts


def joined_lines(text: str):
    """(line number, line) without comments; a line that ends in a comma or colon goes on below."""
    pending, start = "", 0
    for number, raw in enumerate(text.splitlines(), start=1):
        line = strip_comment(raw).strip()
        if not line and not pending:
            continue
        if not pending:
            start = number
        pending = (pending + " " + line).strip() if pending else line
        if not pending.endswith((",", ":")):
            yield start, pending
            pending = ""
    if pending:
        yield start, pending


def strip_comment(line: str) -> str:
    """Drops a '#' comment, but not a '#' inside a quoted text or a new#label."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif ch == "#" and not quoted and not line[:i].endswith("new"):
            return line[:i]
    return line


class LineReader:
    def __init__(self, table: TypeTable, where: str, auto_labels: dict):
        self.table = table
        self.where = where
        self.auto_labels = auto_labels

    def fail(self, message: str):
        raise TableError(self.where, message)

    def read(self, keyword: str, rest: str):
        handler = getattr(self, "read_" + keyword, None)
        if handler is None:
            self.fail("unknown line %r" % keyword)
        handler(rest)
        self.table.given.setdefault(line_name(keyword), self.where)

    # --- header -------------------------------------------------------------------------------

    def read_kind(self, rest):
        if rest not in KINDS:
            self.fail("unknown kind %r" % rest)
        self.table.kind = rest

    def read_id(self, rest):
        self.table.type_id = self.integer(rest)

    def read_name(self, rest):
        self.table.display_name = self.text(rest)

    def read_hidden(self, rest):
        if rest:
            self.fail("'hidden' takes nothing after it")
        self.table.hidden = True

    def read_projectile(self, rest):
        if rest:
            self.fail("'projectile' takes nothing after it")
        self.table.projectile = True

    def read_collision(self, rest):
        if rest not in ("box", "mask"):
            self.fail("collision is box or mask")
        self.table.collision = rest

    def read_start(self, rest):
        what, _, setting = rest.partition(" ")
        setting = setting.strip()
        if what == "animation":
            self.table.start_animation = self.integer(setting)
        elif what == "direction":
            words = setting.split()
            if words == ["none"]:
                self.table.start_direction = None
            elif words and words[0] == "random" and len(words) >= 3:
                self.table.start_direction = ["random"] + [self.direction(w) for w in words[1:]]
            elif len(words) == 1:
                self.table.start_direction = [self.direction(words[0])]
            else:
                self.fail("start direction is none, a direction, or random and two or more")
        else:
            self.fail("start animation N or start direction D")

    def read_value(self, rest):
        match = re.fullmatch(r"(\S+)\s*=\s*(%s)" % NUMBER, rest)
        if not match:
            self.fail("value LETTER = NUMBER")
        index = self.value_index(match.group(1))
        if index in self.table.values:
            self.fail("value %s given twice" % match.group(1))
        self.table.values[index] = Value(match.group(2))

    def read_string(self, rest):
        match = re.fullmatch(r"(\d+)\s*=\s*(\".*\")", rest)
        if not match or int(match.group(1)) > 9:
            self.fail('string 0..9 = "TEXT"')
        index = int(match.group(1))
        if index in self.table.strings:
            self.fail("string %d given twice" % index)
        self.table.strings[index] = self.text(match.group(2))

    def read_meaning(self, rest):
        match = re.fullmatch(r"(value|string)\s+(\S+)\s+([a-z][a-z0-9_]*)\s+(\".*\")", rest)
        if not match:
            self.fail('meaning value LETTER name "what it holds", or meaning string N name "what it holds"')
        what, slot, name, note = match.groups()
        if what == "value":
            index = self.value_index(slot)
        else:
            if not slot.isdigit() or int(slot) > 9:
                self.fail("a string is 0 to 9")
            index = int(slot)
        if name in CPP_KEYWORDS or name == "type_id":
            self.fail("%r cannot name a value or string in C++" % name)
        if name in ENGINE_MEMBERS:
            self.fail("%r would hide the object's own field of that name" % name)
        for given_what, given_index, given_name, _ in self.table.meanings:
            if given_name == name:
                self.fail("the name %r is given twice" % name)
            if (given_what, given_index) == (what, index):
                self.fail("%s %s has a meaning already" % (what, slot))
        self.table.meanings.append((what, index, name, self.text(note).decode("latin-1")))

    def read_colour(self, rest):
        self.table.colour = self.colour(rest)

    def read_shader(self, rest):
        if not re.fullmatch(r"[a-z_]+", rest):
            self.fail("shader NAME")
        self.table.shader = rest

    def read_parameter(self, rest):
        match = re.fullmatch(r"(\".*?\")\s+(.*)", rest)
        if not match:
            self.fail('parameter "NAME" NUMBER, or parameter "NAME" colour R G B A')
        name = self.text(match.group(1)).decode("latin-1")
        setting = match.group(2).strip()
        if setting.startswith("colour "):
            self.table.parameters.append((name, self.colour(setting[len("colour "):])))
        elif re.fullmatch(NUMBER, setting):
            self.table.parameters.append((name, Value(setting)))
        else:
            self.fail("a parameter is a number or a colour")

    def read_paragraph(self, rest):
        """paragraph "TEXT", paragraph lines: "LINE", "LINE", ... (joined by CR LF), or
        paragraph from FUNCTION."""
        if rest.startswith("from "):
            function = rest[len("from "):].strip()
            if function not in TEXT_SOURCES:
                self.fail("paragraph from %s: the texts are %s" % (function, ", ".join(sorted(TEXT_SOURCES))))
            self.table.paragraphs.append(ParagraphSource(function))
        elif rest.startswith("lines:"):
            body = rest[len("lines:"):].strip()
            if not re.fullmatch(r"%s(?:\s*,\s*%s)*" % (QUOTED, QUOTED), body):
                self.fail('paragraph lines: "LINE", "LINE", ...')
            lines = [self.text(quoted) for quoted in re.findall(QUOTED, body)]
            self.table.paragraphs.append(b"\r\n".join(lines))
        else:
            self.table.paragraphs.append(self.text(rest))

    def read_box(self, rest):
        self.table.box = self.pair(rest)

    def read_text(self, rest):
        if not rest.startswith("colour "):
            self.fail("text colour R G B A")
        self.table.text_colour = self.colour(rest[len("colour "):])

    def read_alignment(self, rest):
        alignment = self.integer(rest)
        if not 0 <= alignment <= 7:
            self.fail("the alignment flags are 0 to 7")
        self.table.alignment = alignment

    def read_fill(self, rest):
        if not rest.startswith("colour "):
            self.fail("fill colour R G B A")
        self.table.fill_colour = self.colour(rest[len("colour "):])

    def read_size(self, rest):
        words = rest.split()
        if len(words) != 3 or not all(self.integer(w) >= 1 for w in words):
            self.fail("size X Y Z, each 1 or more")
        self.table.size = tuple(int(w) for w in words)

    def read_store(self, rest):
        self.table.store = self.text(rest)

    def read_reserve(self, rest):
        match = re.fullmatch(r"(\d+)-(\d+)", rest)
        if not match:
            self.fail("reserve LOWEST-HIGHEST")
        self.table.reserve = (int(match.group(1)), int(match.group(2)))

    # --- animation rows and pictures --------------------------------------------------------

    def read_row(self, rest):
        head, colon, frames = rest.partition(":")
        words = head.split()
        if not colon or len(words) != 7:
            self.fail("row ANIMATION DIRECTION MIN MAX LOOPS BACK-TO COUNT: FRAMES")
        if words[4] not in ("yes", "no"):
            self.fail("loops is yes or no")
        animation, direction, low, high, _, back_to, count = words
        row = Row(animation=self.integer(animation), direction=self.direction(direction),
                  min_speed=self.integer(low), max_speed=self.integer(high), loops=words[4] == "yes",
                  back_to=self.integer(back_to), count=self.integer(count),
                  tokens=self.frame_tokens(frames), where=self.where)
        if self.table.row_at(row.animation, row.direction):
            self.fail("animation %d direction %d has a row already" % (row.animation, row.direction))
        self.table.rows.append(row)

    def read_picture(self, rest):
        frames, colon, facts = rest.partition(":")
        if not colon:
            self.fail("picture FRAMES: FACTS")
        self.table.picture_statements.append(
            PictureStatement(facts=self.facts(facts), tokens=self.frame_tokens(frames)))

    def read_pictures(self, rest):
        head, colon, facts = rest.partition(":")
        match = re.fullmatch(r"(\d+)\s+(\d+)(?:\s+frames?\s+(\d+)(?:-(\d+))?)?", head.strip())
        if not colon or not match:
            self.fail("pictures ANIMATION DIRECTION [frames A-B]: FACTS")
        positions = None
        if match.group(3) is not None:
            first = int(match.group(3))
            positions = (first, int(match.group(4)) if match.group(4) else first)
        self.table.picture_statements.append(PictureStatement(
            facts=self.facts(facts), row=(int(match.group(1)), int(match.group(2))),
            positions=positions))

    def read_share(self, rest):
        other, colon, what = rest.partition(":")
        other = other.strip()
        what = what.strip()
        if not colon or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*_\d+", other):
            self.fail("share TYPE: FRAMES, or share TYPE: animations A B ...")
        if what.startswith("animations "):
            animations = [self.integer(w) for w in what[len("animations "):].split()]
            self.table.shares.append(Share(other=other, where=self.where, animations=animations))
        else:
            self.table.shares.append(Share(other=other, where=self.where, tokens=self.frame_tokens(what)))

    def read_place(self, rest):
        match = re.fullmatch(r"(.*)\s+between\s+@(\d+)\s+@(\d+)", rest)
        if not match:
            self.fail("place FRAMES between @OFFSET @OFFSET")
        self.table.placements.append(Placement(tokens=self.frame_tokens(match.group(1)),
                                               after=int(match.group(2)), before=int(match.group(3)),
                                               where=self.where))

    def read_expect(self, rest):
        match = re.fullmatch(r"(rows|frames|pictures|animations)\s+(\d+)(?:\s+in\s+(\d+)\s+(\d+))?", rest)
        if not match:
            self.fail("expect rows|frames|pictures|animations N [in ANIMATION DIRECTION]")
        row = (int(match.group(3)), int(match.group(4))) if match.group(3) else None
        self.table.expects.append(Expect(what=match.group(1), count=int(match.group(2)),
                                         where=self.where, row=row))

    # --- facts, frames and texts ------------------------------------------------------------

    def facts(self, text: str) -> PictureFacts:
        return parse_facts(text, self.where)

    def frame_tokens(self, text: str) -> list:
        tokens = []
        for part in text.split(","):
            part = part.strip()
            if not part:
                self.fail("an empty frame between two commas")
            tokens.extend(self.frame_token(part))
        return tokens

    def frame_token(self, part: str) -> list:
        owner = self.table.name
        match = re.fullmatch(r"list\s+([A-Za-z][A-Za-z0-9]*_\d+)\s+(\d+)\s+(\d+)", part)
        if match:
            return [ListReference(match.group(1), int(match.group(2)), int(match.group(3)))]
        match = re.fullmatch(r"new(?:\s+(\d+))?", part)
        if match:
            return [new_ref(owner, self.auto_label()) for _ in range(int(match.group(1) or 1))]
        match = re.fullmatch(r"new#(\d+)-(\d+)", part)
        if match:
            first, last = int(match.group(1)), int(match.group(2))
            if last < first:
                self.fail("a run of new pictures counts up")
            return [new_ref(owner, str(label)) for label in range(first, last + 1)]
        match = re.fullmatch(r"(new#[A-Za-z0-9_]+|@\d+|\d+)(?:\s*\*\s*(\d+))?", part)
        if match:
            word, times = match.group(1), int(match.group(2) or 1)
            if word.startswith("new#"):
                ref = new_ref(owner, word[4:])
            elif word.startswith("@"):
                ref = offset_ref(int(word[1:]))
            else:
                ref = number_ref(int(word))
            return [ref] * times
        match = re.fullmatch(r"(\d+)-(\d+)(?:\s*/\s*(\d+))?", part)
        if match:
            first, last, step = int(match.group(1)), int(match.group(2)), int(match.group(3) or 1)
            if (abs(last - first)) % step:
                self.fail("the run %s does not end on a step" % part)
            step = step if last >= first else -step
            return [number_ref(n) for n in range(first, last + (1 if step > 0 else -1), step)]
        self.fail("unknown frame %r" % part)

    def auto_label(self) -> str:
        count = self.auto_labels.get(self.table.name, 0) + 1
        self.auto_labels[self.table.name] = count
        return "~%d" % count

    def integer(self, text: str) -> int:
        if not re.fullmatch(r"-?\d+", text.strip()):
            self.fail("%r is not a whole number" % text)
        return int(text)

    def direction(self, text: str) -> int:
        value = self.integer(text)
        if not 0 <= value <= 31:
            self.fail("a direction is 0 to 31")
        return value

    def value_index(self, text: str) -> int:
        if len(text) == 1 and text in LETTERS:
            return LETTERS.index(text)
        index = self.integer(text)
        if not 0 <= index <= 25:
            self.fail("a value is A to Z or 0 to 25")
        return index

    def pair(self, text: str) -> tuple:
        words = text.split()
        if len(words) != 2:
            self.fail("two numbers expected")
        return (self.integer(words[0]), self.integer(words[1]))

    def colour(self, text: str) -> tuple:
        words = text.replace(",", " ").split()
        if len(words) != 4 or not all(0 <= self.integer(w) <= 255 for w in words):
            self.fail("a colour is R G B A, each 0 to 255")
        return tuple(int(w) for w in words)

    def text(self, text: str) -> bytes:
        """A quoted Latin-1 text; \\xHH, \\r, \\n, \\" and \\\\ are escapes."""
        text = text.strip()
        if len(text) < 2 or text[0] != '"' or text[-1] != '"':
            self.fail("a text is written in double quotes")
        body = text[1:-1]
        out = bytearray()
        i = 0
        while i < len(body):
            ch = body[i]
            if ch == "\\":
                nxt = body[i + 1:i + 2]
                if nxt == "x" and re.fullmatch(r"[0-9A-Fa-f]{2}", body[i + 2:i + 4]):
                    out.append(int(body[i + 2:i + 4], 16))
                    i += 4
                    continue
                escapes = {"r": 13, "n": 10, '"': 34, "\\": 92}
                if nxt not in escapes:
                    self.fail("unknown escape \\%s" % nxt)
                out.append(escapes[nxt])
                i += 2
                continue
            if ch == '"':
                self.fail("a double quote inside a text is written \\\"")
            code = ord(ch)
            if code > 255:
                self.fail("texts are Latin-1")
            out.append(code)
            i += 1
        return bytes(out)
