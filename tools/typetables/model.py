"""The data model of the object type tables: one TypeTable per generated object type.

A frame names its bank picture in one of three ways, each a PictureRef:
  ("n", number)          a bank picture number,
  ("o", offset)          the picture whose PNG starts at this byte offset of the bank,
  ("new", type, label)   a picture of the type's own that the numbering pass gives a number.
"""
from __future__ import annotations

from dataclasses import dataclass, field
from typing import Optional

PictureRef = tuple


def number_ref(number: int) -> PictureRef:
    return ("n", number)


def offset_ref(offset: int) -> PictureRef:
    return ("o", offset)


def new_ref(type_name: str, label: str) -> PictureRef:
    return ("new", type_name, label)


def describe(ref: PictureRef) -> str:
    if ref[0] == "n":
        return str(ref[1])
    if ref[0] == "o":
        return "@%d" % ref[1]
    return "new#%s of %s" % (ref[2], ref[1])


class TableError(Exception):
    """A mistake in a table, with the file and line where it was found."""

    def __init__(self, where: str, message: str):
        super().__init__("%s: %s" % (where, message))
        self.where = where
        self.message = message


@dataclass
class ListReference:
    """The frames of another row, taken whole: "list Type animation direction"."""
    type_name: str
    animation: int
    direction: int


@dataclass
class Row:
    """One direction record: added by Active::add_direction, then its frames in play order."""
    animation: int
    direction: int
    min_speed: int
    max_speed: int
    loops: bool
    back_to: int
    count: int
    # PictureRefs and ListReferences as written; `frames` holds the expansion.
    tokens: list
    where: str
    frames: list = field(default_factory=list)


@dataclass
class PictureFacts:
    """What the bank record of a picture holds, and how the generated world draws it."""
    hot: Optional[tuple] = None
    action: Optional[tuple] = None
    size: Optional[tuple] = None
    look: Optional[str] = None
    number: Optional[int] = None
    where: str = ""

    def merged(self, other: "PictureFacts", what: str) -> "PictureFacts":
        """These facts with the other's added; a fact given twice must agree."""
        result = PictureFacts(where=self.where or other.where)
        for name in ("hot", "action", "size", "look", "number"):
            mine, theirs = getattr(self, name), getattr(other, name)
            if mine is not None and theirs is not None and mine != theirs:
                raise TableError(other.where, "%s of %s is %s here but %s at %s"
                                 % (name, what, theirs, mine, self.where))
            setattr(result, name, mine if mine is not None else theirs)
        return result


@dataclass
class PictureStatement:
    """picture FRAMES: facts  /  pictures ANIM DIR [frames A-B]: facts"""
    facts: PictureFacts
    tokens: Optional[list] = None          # picture FRAMES
    row: Optional[tuple] = None            # pictures ANIM DIR
    positions: Optional[tuple] = None      # frames A-B of that row


@dataclass
class Share:
    """Pictures that this type uses together with another type.

    With `animations`, the other type's rows of those animations must equal this type's,
    frame for frame; otherwise `tokens` names the shared pictures.
    """
    other: str
    where: str
    animations: Optional[list] = None
    tokens: Optional[list] = None


@dataclass
class Placement:
    """place FRAMES between @A @B: the pictures lie in the bank between those two offsets."""
    tokens: list
    after: int
    before: int
    where: str


@dataclass
class Expect:
    """A count restated from the game's tables; the check fails when the table disagrees."""
    what: str        # rows, frames, pictures, animations
    count: int
    where: str
    row: Optional[tuple] = None   # expect pictures N in ANIM DIR


@dataclass
class ParagraphSource:
    """A paragraph whose text the game holds elsewhere: `paragraph from NAME` takes the text that
    the function NAME gives (one of TEXT_SOURCES)."""
    function: str


# The functions a paragraph may take its text from, with the header that declares each.
TEXT_SOURCES = {
    "main_script_text": "game/objects/main_script.h",
}


@dataclass
class Value:
    """A number as written in the table (kept as text so that generated code repeats it)."""
    text: str

    @property
    def number(self) -> float:
        return float(self.text)


@dataclass
class TypeTable:
    name: str
    where: str
    source: str = ""                          # the table file
    kind: str = ""
    type_id: Optional[int] = None
    display_name: Optional[bytes] = None
    hidden: bool = False
    projectile: bool = False                  # made only under a room's bounds of projectiles
    collision: Optional[str] = None          # "box" or "mask"
    start_animation: int = 0
    start_direction: Optional[list] = None   # None, [d] or ["random", d1, d2, ...]
    values: dict = field(default_factory=dict)        # index -> Value
    strings: dict = field(default_factory=dict)       # index -> bytes
    # What event code calls the values and strings it gives a meaning: (what, index, name, note),
    # what being "value" or "string", in table order.
    meanings: list = field(default_factory=list)
    colour: Optional[tuple] = None
    shader: Optional[str] = None
    parameters: list = field(default_factory=list)    # (name, Value or colour tuple)
    paragraphs: list = field(default_factory=list)    # Text: bytes or ParagraphSource
    box: Optional[tuple] = None                       # Text, QuickBackdrop: width, height
    text_colour: Optional[tuple] = None
    alignment: Optional[int] = None
    store: Optional[bytes] = None                     # INI: shared store key
    fill_colour: Optional[tuple] = None               # QuickBackdrop
    size: Optional[tuple] = None                      # ArrayObject: x, y and z size
    reserve: Optional[tuple] = None                   # lowest, highest number of its new pictures
    rows: list = field(default_factory=list)
    picture_statements: list = field(default_factory=list)
    shares: list = field(default_factory=list)
    placements: list = field(default_factory=list)
    expects: list = field(default_factory=list)
    # The first line of each keyword, for the checks of what a kind may hold.
    given: dict = field(default_factory=dict)
    # Filled when the catalogue resolves the tables: facts per PictureRef.
    facts: dict = field(default_factory=dict)

    def row_at(self, animation: int, direction: int) -> Optional[Row]:
        for row in self.rows:
            if row.animation == animation and row.direction == direction:
                return row
        return None

    def pictures(self) -> list:
        """Every picture of the type's frames, each once, in order of first use."""
        seen = {}
        for row in self.rows:
            for ref in row.frames:
                seen.setdefault(ref, None)
        return list(seen)
