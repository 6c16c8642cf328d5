"""The one numbering pass over the whole image bank.

Every picture that a type table names gets exactly one bank number, in this order:

1. Fixed: the anchors (number and offset), every picture named by number, and every picture
   named by offset whose number the tables state. Two types naming one picture must declare it
   with a `share` line.
2. Pictures named by byte offset, with the fresh pictures that a `place` line puts between two
   offsets: between each pair of fixed neighbours (number and offset known), in offset order,
   into the smallest free gaps near their proportional place, so that the PNGs between two
   offsets fit the bytes between them (offset_placement.py).
3. The other fresh pictures of types without a reserved range (pattern-only sets such as the
   glyphs): first the free numbers that no reserved range covers, then the smallest gaps.
4. The fresh pictures of the types with a reserved range (the character types): each list
   follows on from its first picture, taking the next free number of its range, while every
   range keeps enough free numbers for what its type still needs.
5. A number still free (none, for this game) becomes a spare picture owned by no type.
"""
from __future__ import annotations

from dataclasses import dataclass, field

from typetables.model import ListReference, PictureFacts, TableError, describe
from .offset_placement import UNKNOWN_PICTURE_BYTES, IntervalPlacer
from .placeholder import box_bytes


@dataclass
class BankPicture:
    number: int
    owners: list = field(default_factory=list)     # type names, sorted; empty for no type
    refs: list = field(default_factory=list)       # the PictureRefs that name this picture
    facts: PictureFacts = field(default_factory=PictureFacts)
    offset: int = None                             # fixed offset, or the layout's
    step: str = ""                                 # which step of the pass numbered it

    @property
    def owner(self) -> str:
        return "+".join(self.owners) if self.owners else "bank"


class NextFree:
    """The smallest free number at or above n, with numbers taken one by one."""

    def __init__(self, size: int, free):
        self.parent = list(range(size + 1))
        for n in range(size):
            if not free[n]:
                self.parent[n] = n + 1

    def find(self, n: int) -> int:
        root = n
        while self.parent[root] != root:
            root = self.parent[root]
        while self.parent[n] != root:
            self.parent[n], n = root, self.parent[n]
        return root

    def take(self, n: int):
        self.parent[n] = n + 1


class Numbering:
    def __init__(self, catalogue, shape):
        self.catalogue = catalogue
        self.shape = shape
        self.size = shape.size
        self.pictures = [BankPicture(n) for n in range(self.size)]
        self.number_of = {}
        self.users = {}
        self.facts = {}
        self.collect()
        self.fix_numbers()
        self.place_offset_pictures()
        self.place_pattern_pictures()
        self.place_reserved_pictures()
        self.finish()

    # --- gathering ----------------------------------------------------------------------------

    def collect(self):
        """Who uses each picture, what is known about it, and whether its sharing is declared."""
        for table in self.catalogue.tables:
            for ref in table.pictures():
                self.users.setdefault(ref, set()).add(table.name)
            for ref, facts in table.facts.items():
                old = self.facts.get(ref, PictureFacts())
                self.facts[ref] = old.merged(facts, describe(ref))
        for ref, users in self.users.items():
            if len(users) > 1:
                self.check_shared(ref, sorted(users))

    def check_shared(self, ref, users: list):
        """Every user of a shared picture must be linked to the others by share lines."""
        group = {users[0]}
        grown = True
        while grown:
            grown = False
            for user in users:
                if user not in group and any(self.declared(user, other, ref) or self.declared(other, user, ref)
                                             for other in group):
                    group.add(user)
                    grown = True
        strangers = [u for u in users if u not in group]
        if strangers:
            table = self.catalogue.by_name[users[0]]
            raise TableError(table.where, "%s and %s both use picture %s without a share line"
                             % (users[0], strangers[0], describe(ref)))

    def declared(self, name: str, other: str, ref) -> bool:
        table = self.catalogue.by_name[name]
        for share in table.shares:
            if share.other != other:
                continue
            if share.tokens is not None and ref in share.tokens:
                return True
            if share.animations is not None and any(
                    ref in row.frames for row in table.rows if row.animation in share.animations):
                return True
        return False

    # --- step 1 -------------------------------------------------------------------------------

    def claim(self, number: int, ref, step: str, where: str):
        if not 0 <= number < self.size:
            raise TableError(where, "picture %d is outside the bank (0 to %d)" % (number, self.size - 1))
        if ref in self.number_of and self.number_of[ref] != number:
            raise TableError(where, "%s is picture %d and %d" % (describe(ref), self.number_of[ref], number))
        self.number_of[ref] = number
        picture = self.pictures[number]
        if ref not in picture.refs:
            picture.refs.append(ref)
        picture.step = picture.step or step

    def set_offset(self, number: int, offset: int, where: str):
        picture = self.pictures[number]
        if picture.offset is not None and picture.offset != offset:
            raise TableError(where, "picture %d is at offset %d and %d" % (number, picture.offset, offset))
        picture.offset = offset

    def fix_numbers(self):
        for anchor in self.shape.anchors:
            self.set_offset(anchor.number, anchor.offset, anchor.where)
            self.pictures[anchor.number].step = "anchor"
            ref = ("o", anchor.offset)
            if ref in self.users:
                self.claim(anchor.number, ref, "anchor", anchor.where)
            self.pictures[anchor.number].facts = anchor.facts
        for ref in sorted(self.users, key=str):
            if ref[0] == "n":
                self.claim(ref[1], ref, "fixed", self.first_user(ref).where)
            elif ref[0] == "o":
                facts = self.facts.get(ref)
                if facts is not None and facts.number is not None:
                    self.claim(facts.number, ref, "fixed", facts.where)
                    self.set_offset(facts.number, ref[1], facts.where)
        # A number named by two refs (a number and an offset) is one picture: check the offsets.
        known = sorted((p.number, p.offset) for p in self.pictures if p.offset is not None)
        for (n1, o1), (n2, o2) in zip(known, known[1:]):
            if o2 <= o1:
                raise TableError("numbering", "picture %d at offset %d does not follow picture %d at %d"
                                 % (n2, o2, n1, o1))
        for table in self.catalogue.tables:
            if table.reserve is None:
                continue
            low, high = table.reserve
            for ref in table.pictures():
                if ref[0] == "n" and not low <= ref[1] <= high:
                    raise TableError(table.where, "%s uses picture %d outside its range %d-%d"
                                     % (table.name, ref[1], low, high))

    def first_user(self, ref):
        return self.catalogue.by_name[sorted(self.users[ref])[0]]

    def is_free(self, number: int) -> bool:
        picture = self.pictures[number]
        return not picture.refs and not picture.step

    # --- step 2 -------------------------------------------------------------------------------

    def estimated_bytes(self) -> list:
        """The PNG size of every numbered picture, and a generous guess for the free numbers."""
        sizes = []
        for picture in self.pictures:
            if self.is_free(picture.number):
                sizes.append(UNKNOWN_PICTURE_BYTES)
            else:
                facts = self.picture_facts(picture)
                sizes.append(box_bytes(self.owner_of(picture), facts))
        return sizes

    def owner_of(self, picture) -> str:
        owners = sorted({u for ref in picture.refs for u in self.users.get(ref, ())})
        return "+".join(owners) if owners else "bank"

    def picture_facts(self, picture) -> PictureFacts:
        facts = picture.facts
        for ref in picture.refs:
            if ref in self.facts:
                facts = facts.merged(self.facts[ref], describe(ref))
        return facts

    def offset_items(self) -> list:
        """(offset, ref) of every picture placed by its offset, in offset order."""
        items = {}
        for ref in self.users:
            if ref[0] == "o" and ref not in self.number_of:
                items[ref] = ref[1]
        for table in self.catalogue.tables:
            for placement in table.placements:
                refs = [t for t in placement.tokens if not isinstance(t, ListReference)]
                if len(refs) != len(placement.tokens) or any(r[0] != "new" for r in refs):
                    raise TableError(placement.where, "only new pictures of the type are placed")
                if placement.before <= placement.after:
                    raise TableError(placement.where, "the first offset must be the lower")
                step = (placement.before - placement.after) / (len(refs) + 1)
                for i, ref in enumerate(refs, start=1):
                    if ref not in self.users:
                        raise TableError(placement.where, "%s is no frame of %s" % (describe(ref), table.name))
                    items[ref] = placement.after + step * i
        return sorted(((offset, ref) for ref, offset in items.items()), key=lambda item: (item[0], str(item[1])))

    def place_offset_pictures(self):
        items = self.offset_items()
        known = [p for p in self.pictures if p.offset is not None]
        last = known[-1]
        for offset, ref in items:
            if offset >= last.offset:
                raise TableError(self.first_user(ref).where,
                                 "%s lies beyond the last picture of the bank" % describe(ref))
        sizes = self.estimated_bytes()
        for before, after in zip(known, known[1:]):
            inside = [(o, r) for o, r in items if before.offset < o < after.offset]
            if inside:
                IntervalPlacer(self, before, after, inside, sizes).place()

    # --- step 3 -------------------------------------------------------------------------------

    def fresh_refs(self, reserved: bool) -> list:
        refs = []
        for table in self.catalogue.tables:
            if (table.reserve is not None) != reserved:
                continue
            for ref in table.pictures():
                if ref[0] == "new" and ref[1] == table.name and ref not in self.number_of:
                    refs.append(ref)
        return refs

    def free_gaps(self) -> list:
        """(start, length) of every run of free numbers."""
        gaps, start = [], None
        for n in range(self.size + 1):
            if n < self.size and self.is_free(n):
                start = n if start is None else start
            elif start is not None:
                gaps.append((start, n - start))
                start = None
        return gaps

    def place_pattern_pictures(self):
        refs = self.fresh_refs(reserved=False)
        ranges = [t.reserve for t in self.catalogue.tables if t.reserve is not None]
        outside = [n for n in range(self.size)
                   if self.is_free(n) and not any(low <= n <= high for low, high in ranges)]
        by_gap = [n for start, length in sorted(self.free_gaps(), key=lambda g: (g[1], g[0]))
                  for n in range(start, start + length)]
        first = set(outside)
        order = outside + [n for n in by_gap if n not in first]
        if len(refs) > len(order):
            raise TableError("bank", "%d new pictures but only %d free numbers" % (len(refs), len(order)))
        for ref, number in zip(refs, order):
            self.claim(number, ref, "pattern", self.first_user(ref).where)

    # --- step 4 -------------------------------------------------------------------------------

    def place_reserved_pictures(self):
        tables = [t for t in self.catalogue.tables if t.reserve is not None]
        if not tables:
            return
        free = [self.is_free(n) for n in range(self.size)]
        next_free = NextFree(self.size, free)
        need = {t.name: 0 for t in tables}
        for ref in self.fresh_refs(reserved=True):
            need[ref[1]] += 1
        ranges = {t.name: t.reserve for t in tables}
        room = {name: sum(free[low:high + 1]) for name, (low, high) in ranges.items()}
        for name in need:
            if room[name] < need[name]:
                raise TableError(self.catalogue.by_name[name].where, "%s needs %d new pictures, its range has %d free"
                                 % (name, need[name], room[name]))
        rows = []
        for table in tables:
            for index, row in enumerate(table.rows):
                first = next((self.number_of[r] for r in row.frames if r in self.number_of), 0)
                rows.append((first, table.name, index, row))
        rows.sort(key=lambda item: item[:3])

        def allowed(name: str, number: int) -> bool:
            for other, (low, high) in ranges.items():
                if low <= number <= high and room[other] - 1 < need[other] - (other == name):
                    return False
            return True

        def pick(name: str, after: int) -> int:
            low, high = ranges[name]
            for start in (max(after + 1, low), low):
                number = next_free.find(start)
                while number <= high:
                    if allowed(name, number):
                        return number
                    number = next_free.find(number + 1)
            raise TableError(self.catalogue.by_name[name].where, "%s ran out of free numbers" % name)

        for first, name, _, row in rows:
            previous = first
            for ref in row.frames:
                if ref not in self.number_of and ref[0] == "new" and ref[1] == name:
                    number = pick(name, previous)
                    next_free.take(number)
                    for other, (low, high) in ranges.items():
                        if low <= number <= high:
                            room[other] -= 1
                    need[name] -= 1
                    self.claim(number, ref, "reserved", row.where)
                if ref in self.number_of:
                    previous = self.number_of[ref]

    # --- step 5 -------------------------------------------------------------------------------

    def finish(self):
        for picture in self.pictures:
            picture.owners = sorted({u for ref in picture.refs for u in self.users.get(ref, ())})
            picture.facts = self.picture_facts(picture)
            if not picture.step:
                picture.step = "spare"
        for ref in self.users:
            if ref not in self.number_of:
                raise TableError(self.first_user(ref).where, "%s got no number" % describe(ref))
