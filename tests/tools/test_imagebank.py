"""The image bank's numbering pass, its byte layout, its placeholders and the generated bank."""
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from imagebank.anchors import parse_anchors
from imagebank.layout import lay_out, paddings
from imagebank.manifest import LOCK, REPOSITORY, Manifest, stand_ins
from imagebank.numbering import Numbering
from imagebank.canvas import Canvas
from imagebank.placeholder import CHUNK_OVERHEAD, Placeholder, owner_colour, padded
from imagebank.pngfile import EncodedPicture
from imagebank.standin import Look, StandIn
from typetables import Catalogue, TableError, parse_text
from typetables.model import PictureFacts

import pngcheck


def table(name: str, type_id: int, frames: list, extra: str = "") -> str:
    """An Active type with one row of the given frame tokens."""
    return ('type %s\nkind Active\nid %d\nname "%s"\ncollision box\nrow 0 0 50 50 no 0 %d: %s\n%s\n'
            % (name, type_id, name, count_frames(frames), ", ".join(frames), extra))


def count_frames(tokens: list) -> int:
    total = 0
    for token in tokens:
        if token.startswith("new "):
            total += int(token.split()[1])
        elif "-" in token and not token.startswith("@"):
            first, last = (int(x) for x in token.split("-"))
            total += abs(last - first) + 1
        else:
            total += 1
    return total


def numbering(tables: str, anchors: str) -> Numbering:
    return Numbering(Catalogue(parse_text(tables, "test.table")), parse_anchors(anchors, "test.anchors"))


def numbers_of(result: Numbering, name: str) -> list:
    row = result.catalogue.by_name[name].rows[0]
    return [result.number_of[ref] for ref in row.frames]


class NumberingTest(unittest.TestCase):
    def test_offset_pictures_fill_the_free_numbers_between_anchors_in_offset_order(self):
        result = numbering(
            table("Fixed_1", 1, ["1", "2", "4", "8"]) + table("Named_2", 2, ["@2000", "@1200", "@4000"])
            + table("Pattern_3", 3, ["new 2"]),
            "pictures 12\nanchor 0 @0\nanchor 6 @3000\nanchor 11 @9000\n")
        self.assertEqual(numbers_of(result, "Named_2"), [5, 3, 7])
        self.assertEqual(sorted(numbers_of(result, "Pattern_3")), [9, 10])
        self.assertEqual([p.offset for p in result.pictures if p.offset is not None], [0, 1200, 2000, 3000, 4000, 9000])

    def test_an_offset_picture_prefers_the_smallest_free_gap(self):
        result = numbering(
            table("Fixed_1", 1, ["1-4", "8-11", "13-19"]) + table("Named_2", 2, ["@90000"])
            + table("Pattern_3", 3, ["new 3"]),
            "pictures 21\nanchor 0 @0\nanchor 20 @200000\n")
        self.assertEqual(numbers_of(result, "Named_2"), [12])
        self.assertEqual(sorted(numbers_of(result, "Pattern_3")), [5, 6, 7])

    def test_offsets_too_close_for_a_picture_between_take_neighbouring_numbers(self):
        result = numbering(
            table("Fixed_1", 1, ["1-9", "11", "13-14", "17-19"]) + table("Named_2", 2, ["@100000", "@100140"])
            + table("Pattern_3", 3, ["new 2"]),
            "pictures 21\nanchor 0 @0\nanchor 20 @200000\n")
        self.assertEqual(numbers_of(result, "Named_2"), [15, 16])

    def test_pattern_pictures_take_the_numbers_no_reserved_range_covers_and_lists_follow_their_first_picture(self):
        npc = ('type Npc_5\nkind Active\nid 5\nname "Npc"\ncollision mask\nreserve 3-12\n'
               'row 12 0 50 50 yes 0 6: 3, new 5\nrow 12 16 50 50 yes 0 4: 9, new 3\n')
        result = numbering(table("Fixed_1", 1, ["1"]) + npc + table("Pattern_3", 3, ["new 3"]),
                           "pictures 16\nanchor 0 @0\nanchor 15 @100000\n")
        self.assertEqual(sorted(numbers_of(result, "Pattern_3")), [2, 13, 14])
        rows = result.catalogue.by_name["Npc_5"].rows
        self.assertEqual([result.number_of[r] for r in rows[0].frames], [3, 4, 5, 6, 7, 8])
        self.assertEqual([result.number_of[r] for r in rows[1].frames], [9, 10, 11, 12])

    def test_placed_new_pictures_lie_between_their_offsets(self):
        drawer = ('type Drawer_5\nkind Active\nid 5\nname "Drawer"\ncollision mask\n'
                  'row 0 0 50 50 no 0 4: @5000, new#1, new#2, @9000\nplace new#1-2 between @5000 @9000\n')
        result = numbering(table("Fixed_1", 1, ["1-5", "9", "10"]) + drawer + table("Pattern_3", 3, ["new 2"]),
                           "pictures 16\nanchor 0 @0\nanchor 15 @100000\n")
        self.assertEqual(numbers_of(result, "Drawer_5"), [6, 7, 8, 11])

    def test_every_number_gets_one_picture(self):
        result = numbering(table("Fixed_1", 1, ["1", "2", "4", "8"]) + table("Named_2", 2, ["@2000", "@1200", "@4000"])
                           + table("Pattern_3", 3, ["new 2"]),
                           "pictures 12\nanchor 0 @0\nanchor 6 @3000\nanchor 11 @9000\n")
        self.assertEqual([p.step for p in result.pictures].count("spare"), 0)
        self.assertEqual(result.pictures[8].owners, ["Fixed_1"])
        self.assertEqual(result.pictures[6].owner, "bank")

    def test_a_picture_used_by_two_types_needs_a_share_line(self):
        anchors = "pictures 4\nanchor 0 @0\nanchor 3 @900\n"
        two = table("First_1", 1, ["1", "2"]) + table("Second_2", 2, ["2"])
        with self.assertRaisesRegex(TableError, "First_1 and Second_2 both use picture 2 without a share line"):
            numbering(two, anchors)
        numbering(two + "share First_1: 2\n", anchors)

    def test_impossible_numberings_are_errors(self):
        cases = [
            (table("Named_1", 1, ["@100", "@200"]), "pictures 3\nanchor 0 @0\nanchor 2 @900\n",
             "only 1 numbers are free"),
            (table("Named_1", 1, ["@950"]), "pictures 3\nanchor 0 @0\nanchor 2 @900\n", "beyond the last picture"),
            (table("Named_1", 1, ["7"]), "pictures 3\nanchor 0 @0\nanchor 2 @900\n", "outside the bank"),
            (table("Named_1", 1, ["1", "@100"]) + "picture @100: number 1\n",
             "pictures 3\nanchor 0 @0\nanchor 1 @50\nanchor 2 @900\n", "offset 50 and 100"),
            ('type Npc_5\nkind Active\nid 5\nname "N"\ncollision mask\nreserve 2-3\nrow 0 0 1 1 no 0 1: 1\n',
             "pictures 5\nanchor 0 @0\nanchor 4 @900\n", "outside its range 2-3"),
        ]
        for tables, anchors, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(TableError, message):
                    numbering(tables, anchors)


class LayoutTest(unittest.TestCase):
    def test_spare_bytes_are_shared_in_chunks_of_at_least_the_chunk_overhead(self):
        for spare, count, expected in [(0, 3, [0, 0, 0]), (36, 3, [12, 12, 12]), (40, 3, [14, 13, 13]),
                                       (30, 3, [18, 12, 0]), (20, 3, [20, 0, 0])]:
            with self.subTest(spare=spare):
                pads = paddings(spare, count)
                self.assertEqual(pads, expected)
                self.assertTrue(all(p == 0 or p >= CHUNK_OVERHEAD for p in pads))

    def test_pictures_start_exactly_at_their_offsets_even_with_a_few_spare_bytes(self):
        for gap in (3000, 181, 170, 163):
            with self.subTest(gap=gap):
                result = numbering(table("Fixed_1", 1, ["1", "2"]),
                                   "pictures 4\nanchor 0 @0\nanchor 2 @%d\nanchor 3 @%d\n" % (gap, gap + 500))
                _, placeholders = stand_ins(result.catalogue, result)
                slots = lay_out(result.pictures, placeholders)
                self.assertEqual([s.offset for s in slots[:3]], [0, slots[1].offset, gap])
                pngs = [padded(placeholders[n].encode(s.encoding), s.padding) for n, s in enumerate(slots)]
                self.assertEqual(len(pngs[0]) + len(pngs[1]), gap)
                self.assertEqual(len(pngs[2]), 500)


    def test_pictures_give_up_their_looks_lowest_priority_first_where_the_bytes_run_short(self):
        def noisy(seed):
            def draw(canvas):
                for i in range(400):
                    canvas.set(i * 7 % 20, i * 13 % 20, ((seed * 37 + i * 11) % 256, i % 256, (i * 5) % 256))
            return draw

        def picture(number, priority):
            rich = Look(("rich", number), 20, 20, noisy(number), priority)
            plain = Look(("plain",), 20, 20, lambda canvas: canvas.rect(0, 0, 20, 20, (90, 90, 90)))
            return StandIn([rich, plain], {}, Canvas)

        result = numbering(table("Fixed_1", 1, ["1", "2", "3"]), "pictures 5\nanchor 0 @0\nanchor 4 @100000\n")
        standins = [picture(n, priority) for n, priority in enumerate([5, 1, 9, 3, 0])]
        rich = [len(p.encode()) for p in standins]
        plain = [len(p.options[1].encode()) for p in standins]
        # Room for the richest looks but one: picture 1, of the lowest priority, gives its up.
        result.pictures[4].offset = rich[0] + plain[1] + rich[2] + rich[3] + 20
        slots = lay_out(result.pictures, standins)
        self.assertEqual([p.level for p in standins], [0, 1, 0, 0, 0])
        self.assertEqual(slots[4].offset, result.pictures[4].offset)


class EncodingTest(unittest.TestCase):
    def test_the_palette_and_the_truecolour_files_of_a_picture_hold_the_same_pixels(self):
        canvas = Canvas(13, 7)
        canvas.ellipse(6, 3, 5, 3, (200, 120, 40))
        canvas.rect(0, 0, 3, 2, (10, 200, 250, 128))
        canvas.set(0, 0, (33, 16, 90, 255))
        picture = EncodedPicture(13, 7, canvas.rows())
        self.assertEqual(set(picture.modes()), {"palette", "truecolour"})
        expected = (13, 7, canvas.rows())
        for encoding in range(0, picture.count(), 17):
            self.assertEqual(pngcheck.decode(picture.encode(encoding)), expected, encoding)
        self.assertEqual(len(picture.encode()), min(len(picture.encode(0)), len(picture.encode(150))))


class PlaceholderTest(unittest.TestCase):
    def test_a_placeholder_is_an_opaque_box_of_its_owners_colour_and_nothing_else(self):
        cases = [(PictureFacts(), (8, 8)), (PictureFacts(hot=(12, 0), action=(12, 0)), (25, 8)),
                 (PictureFacts(hot=(14, 25), action=(29, 0)), (30, 26)),
                 (PictureFacts(size=(20, 30), look="solid"), (20, 30))]
        fill = bytes(owner_colour("Quobb_52")) + b"\xff"
        edge = bytes(c * 3 // 5 for c in owner_colour("Quobb_52")) + b"\xff"
        for facts, size in cases:
            with self.subTest(facts=facts):
                width, height, rows = pngcheck.decode(Placeholder("Quobb_52", facts).encode())
                self.assertEqual((width, height), size)
                outline = edge if facts.look != "solid" and min(size) >= 12 else fill
                self.assertEqual(rows[0], outline * width)
                self.assertEqual(rows[height // 2][4 * (width // 2):4 * (width // 2) + 4], fill)

    def test_every_encoding_and_padding_decodes_to_the_same_pixels(self):
        picture = Placeholder("Quobb_52", PictureFacts(hot=(10, 41), action=(19, 0)))
        expected = pngcheck.decode(picture.encode())
        for encoding in range(0, 150, 7):
            for extra in (0, 12, 100):
                png = padded(picture.encode(encoding), extra)
                self.assertEqual(len(png), len(picture.encode(encoding)) + extra)
                self.assertEqual(pngcheck.decode(png), expected)


_game_bank = []


def game_bank() -> tuple:
    """The manifest of the game's tables and its bank, made once for all the tests."""
    if not _game_bank:
        started = time.monotonic()
        manifest = Manifest()
        _game_bank.extend([manifest, manifest.bank_bytes()])
        print("numbering and bank: %.1f s" % (time.monotonic() - started), file=sys.stderr)
    return tuple(_game_bank)


class GeneratedBankTest(unittest.TestCase):
    """The game's own bank, numbered from the committed tables."""

    @classmethod
    def setUpClass(cls):
        cls.manifest, cls.bank = game_bank()

    def test_the_game_tables_restate_their_counts_and_every_count_holds(self):
        expects = sum(len(t.expects) for t in self.manifest.catalogue.tables)
        self.assertGreater(expects, 100)   # the catalogue refused to load if one did not hold

    def test_anchors_are_exact(self):
        for anchor in self.manifest.shape.anchors:
            self.assertEqual(self.manifest.pictures[anchor.number].offset, anchor.offset)
        self.assertEqual(len(self.manifest.pictures), 23036)

    def test_offsets_rise_and_every_record_is_a_complete_png_up_to_the_next(self):
        offsets = [p.offset for p in self.manifest.pictures]
        self.assertTrue(all(a < b for a, b in zip(offsets, offsets[1:])))
        ends = offsets[1:] + [len(self.bank)]
        for number, (start, end) in enumerate(zip(offsets, ends)):
            _, stop = pngcheck.chunks(self.bank, start)
            self.assertEqual(stop, end, "picture %d" % number)

    def test_every_picture_is_the_drawing_of_its_look_with_no_mark_of_its_number(self):
        for picture, standin in zip(self.manifest.pictures, self.manifest.standins):
            drawn = standin.options[standin.level]
            width, height, rows = pngcheck.decode(self.bank, picture.offset, rows_wanted=1)
            self.assertEqual((width, height), (drawn.width, drawn.height), picture.number)
            self.assertEqual(rows[0], drawn.rows[0], picture.number)

    def test_every_picture_has_an_owner_but_the_unused_anchors(self):
        unowned = [p.number for p in self.manifest.pictures if not p.owners]
        anchors = {a.number for a in self.manifest.shape.anchors}
        self.assertTrue(set(unowned) <= anchors, unowned)

    def test_reserved_types_keep_to_their_ranges(self):
        for table in self.manifest.catalogue.tables:
            if table.reserve is not None:
                numbers = {self.manifest.number_of(ref) for ref in table.pictures()}
                self.assertGreaterEqual(min(numbers), table.reserve[0])
                self.assertLessEqual(max(numbers), table.reserve[1])

    def test_the_lock_file_reproduces(self):
        self.assertEqual(self.manifest.lock_text(), LOCK.read_text(encoding="utf-8"),
                         "run tools/make-image-manifest --write-lock")

    def test_a_stale_lock_fails_with_a_message_that_says_how_to_refresh_it(self):
        with tempfile.TemporaryDirectory() as folder:
            lock = Path(folder) / "image_bank.lock"
            lock.write_text(LOCK.read_text(encoding="utf-8").replace("\n394 ", "\n394 1", 1), encoding="utf-8")
            run = subprocess.run([sys.executable, str(REPOSITORY / "tools" / "make-image-manifest"), "--check-lock",
                                  "--lock", str(lock)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("394:", run.stderr)
        self.assertIn("--write-lock", run.stderr)


class StandInLookTest(unittest.TestCase):
    """What the game's bank pictures show, read back from the bank's own PNG files."""

    @classmethod
    def setUpClass(cls):
        cls.manifest, cls.bank = game_bank()

    def pixels(self, number: int) -> tuple:
        return pngcheck.decode(self.bank, self.manifest.pictures[number].offset)

    def rows_of(self, owner: str, animation: int, direction: int) -> list:
        table = self.manifest.catalogue.by_name[owner]
        row = next(r for r in table.rows if (r.animation, r.direction) == (animation, direction))
        return [self.manifest.number_of(ref) for ref in row.frames]

    @staticmethod
    def alpha(rows: list, x: int, y: int) -> int:
        return rows[y][4 * x + 3]

    def test_the_pictures_that_the_rooms_show_keep_their_drawn_looks(self):
        for owner in ("Quobb_52", "Ball_53", "TextBlitter_135", "GradientBottom_45", "Vignette_56", "Blackout_147",
                      "DialogBackground_136", "Door_119", "GreySwitch_94", "SavePoint_120", "TransactionGrid_185",
                      "TransactionItemCounter_188", "MinimapDrawer_194", "SwitchBlock_84", "TimeBlock_109",
                      "Obj8DirectionEngine_29", "Obj360DegreeEngine_40", "NullEngine_39", "HopperEngine_102",
                      "WaterObjects_73", "TwilightSight_169", "TwilightBlackness_170"):
            with self.subTest(owner=owner):
                plain = [f.number for s, f in zip(self.manifest.standins, self.manifest.frames)
                         if f.owner == owner and s.level > 0]
                self.assertEqual(plain, [])

    def test_every_glyph_is_ink_within_its_advance_on_the_baseline(self):
        table = self.manifest.catalogue.by_name["TextBlitter_135"]
        glyphs = self.rows_of("TextBlitter_135", 12, 0)
        self.assertEqual(len(glyphs), 96)
        shapes = set()
        for index, number in enumerate(glyphs):
            facts = table.facts[table.rows[1].frames[index]]
            width, height, rows = self.pixels(number)
            advance_end = facts.hot[0] + facts.action[0] - facts.hot[0]
            # Ink is what shows: the clear surroundings have alpha 1.
            inked = [(x, y) for y in range(height) for x in range(width)
                     if (x, y) != (0, 0) and self.alpha(rows, x, y) > 1]
            with self.subTest(frame=index):
                self.assertEqual(height, 20)
                self.assertTrue(inked)
                self.assertLess(max(x for x, _ in inked), advance_end)
                if index == 39:     # the capital H stands on the baseline, the hot spot's row
                    self.assertIn(max(y for _, y in inked), (14, 15))
            shapes.add(tuple(tuple(row[4:]) if y == 0 else row for y, row in enumerate(rows)))
        self.assertEqual(len(shapes), 96, "every character has a glyph of its own")

    def test_quobb_stands_in_the_square_of_its_level_masks_and_turns_with_its_direction(self):
        for mask in (16, 272, 1107, 4151):
            width, height, rows = self.pixels(mask)
            self.assertEqual((width, height), (16, 16))
            self.assertTrue(all(self.alpha(rows, x, y) == 255 for x in range(16) for y in range(16)))
        right, left = self.rows_of("Quobb_52", 11, 0)[0], self.rows_of("Quobb_52", 11, 16)[0]
        width, height, facing_right = self.pixels(right)
        _, _, facing_left = self.pixels(left)
        self.assertEqual((width, height), (16, 16))
        self.assertTrue(any(self.alpha(facing_right, x, 15) for x in range(16)), "its feet on the bottom row")
        mirrored = [b"".join(row[4 * x:4 * x + 4] for x in reversed(range(16))) for row in facing_right]
        self.assertEqual([row[4:-4] for row in facing_left[1:]], [row[4:-4] for row in mirrored[1:]])
        walk = [self.pixels(n)[2][1:] for n in self.rows_of("Quobb_52", 1, 0)[:4]]
        self.assertEqual(len({tuple(rows) for rows in walk}), 4, "the steps of the walk differ")

    def test_switches_show_whether_they_are_on_and_the_gate_sinks(self):
        for owner, animation, direction in (("GreySwitch_94", 0, 1), ("SwitchBlockSwitch_86", 0, 1),
                                            ("SwitchBlock_84", 0, 2), ("Door_119", 0, 1)):
            with self.subTest(owner=owner):
                frames = self.rows_of(owner, animation, direction)
                first, last = self.pixels(frames[0])[2], self.pixels(frames[-1])[2]
                self.assertNotEqual(first[1:], last[1:])

    def facts(self, number: int):
        facts = self.manifest.pictures[number].facts
        return facts.hot or (0, 0), facts.action or (0, 0)

    def test_the_notice_panel_holds_every_item_cell_and_a_count_stands_inside_its_cell(self):
        panels = self.rows_of("TransactionGrid_185", 0, 0)
        self.assertEqual(len(panels), 9)
        for cells, number in enumerate(panels, 1):
            width, height, _ = self.pixels(number)
            (hot_x, hot_y), (left, top) = self.facts(number)
            with self.subTest(cells=cells):
                self.assertEqual((width, height), (2 * hot_x, 2 * hot_y), "placed by its middle")
                self.assertGreaterEqual(min(left, top), 0)
                self.assertLessEqual(left + 32 * cells, width)
                self.assertLessEqual(top + 32, height)
        # The game puts a count at its cell's bottom-right corner: the digits lie up and left of it.
        counts = [("TransactionItemCounter_188", 12, 9), ("TransactionItemCounter_188", 13, 9),
                  ("InventoryItemCounter_133", 12, 8)]
        for owner, animation, frames in counts:
            numbers = self.rows_of(owner, animation, 0)
            self.assertEqual(len(numbers), frames)
            shapes = set()
            for number in numbers:
                width, height, rows = self.pixels(number)
                with self.subTest(owner=owner, animation=animation, picture=number):
                    self.assertEqual(self.facts(number)[0], (width, height))
                    self.assertLess(max(width, height), 32)
                shapes.add(tuple(rows))
            self.assertEqual(len(shapes), frames, "every count has digits of its own")

    def test_switch_and_time_blocks_fill_their_cell_about_its_centre(self):
        for owner, direction in (("SwitchBlock_84", 1), ("SwitchBlock_84", 2), ("TimeBlock_109", 1)):
            solid, passable = self.rows_of(owner, 0, direction)
            for number in (solid, passable):
                with self.subTest(owner=owner, picture=number):
                    self.assertEqual(self.pixels(number)[:2], (32, 32))
                    self.assertEqual(self.facts(number)[0], (16, 16))
            _, _, rows = self.pixels(solid)
            self.assertTrue(all(self.alpha(rows, x, y) == 255 for x in range(32) for y in range(32)),
                            "a solid block is opaque over its whole cell")

    def test_each_engine_shows_how_it_moves(self):
        engines = [self.rows_of(owner, 0, 0)[0] for owner in
                   ("Obj8DirectionEngine_29", "Obj360DegreeEngine_40", "NullEngine_39", "BackAndFourthEngine_87")]
        hopper = self.rows_of("HopperEngine_102", 0, 0)
        drawings = [self.pixels(number) for number in engines + [hopper[-1], hopper[0]]]
        self.assertTrue(all((width, height) == (16, 16) for width, height, _ in drawings))
        self.assertEqual(len({tuple(rows) for _, _, rows in drawings}), 6, "five kinds, the hopper crouched and sprung")

    def test_pictures_placed_by_their_middle_are_centred_on_their_hot_spot(self):
        for owner, direction in (("DialogBackground_136", 1), ("DialogBackground_136", 2),
                                 ("MinimapDrawer_194", 1)):
            for number in self.rows_of(owner, 0, direction):
                width, height, _ = self.pixels(number)
                hot_x, hot_y = self.facts(number)[0]
                with self.subTest(owner=owner, picture=number):
                    self.assertEqual((width, height), (2 * hot_x + 1, 2 * hot_y + 1))
        # A minimap tile leaves a gap to the next, 6 pixels on.
        self.assertLess(self.pixels(self.rows_of("MinimapDrawer_194", 0, 1)[0])[0], 6)

    def test_water_fills_its_cell_translucently_under_its_surface_and_a_splash_rises_from_it(self):
        # (animation, direction): the rows of the first clear rows above the water.
        for animation, direction, surface_row in ((12, 2, 16), (12, 3, 16), (12, 0, 0), (12, 5, 0), (13, 2, 16),
                                                  (13, 1, 0)):
            numbers = self.rows_of("WaterObjects_73", animation, direction)
            for number in numbers:
                width, height, rows = self.pixels(number)
                with self.subTest(animation=animation, direction=direction, picture=number):
                    self.assertEqual((width, height), (32, 32))
                    self.assertEqual(self.facts(number)[0], (16, 16), "placed by the cell's middle")
                    alphas = [[self.alpha(rows, x, y) for x in range(32)] for y in range(32)]
                    self.assertTrue(all(a <= 1 for row in alphas[:surface_row] for a in row), "water above")
                    self.assertTrue(all(1 < a < 255 for row in alphas[surface_row:] for a in row),
                                    "not translucent water below")
            if animation == 12 and direction != 5:
                self.assertGreater(len({tuple(self.pixels(n)[2]) for n in numbers}), 1, "the water stands still")
        splashes = self.rows_of("WaterObjects_73", 14, 0)
        drops = set()
        for number in splashes:
            width, height, rows = self.pixels(number)
            with self.subTest(splash=number):
                self.assertEqual(self.facts(number)[0], (width // 2, height), "stands on its bottom edge")
            drops.add(tuple(rows))
        self.assertGreater(len(drops), 6, "the drops fly")

    def test_the_twilights_blackness_is_the_colour_of_its_sight_ring(self):
        _, _, blackness = self.pixels(self.rows_of("TwilightBlackness_170", 12, 0)[0])
        _, _, sight = self.pixels(self.rows_of("TwilightSight_169", 12, 0)[0])
        self.assertEqual(blackness[0][:3], sight[0][:3])
        self.assertEqual(self.alpha(sight, 0, 0), 255, "the ring is dark at its edge")

    def test_characters_and_reeds_placed_at_their_cells_middle_reach_down_to_its_floor(self):
        for owner, animation, direction in (("NPC_143", 12, 0), ("NPC_143", 12, 16), ("SimpleAnimation_148", 12, 0)):
            for number in self.rows_of(owner, animation, direction)[:3]:
                width, height, rows = self.pixels(number)
                hot_y = self.facts(number)[0][1]
                with self.subTest(owner=owner, direction=direction, picture=number):
                    self.assertEqual(height - hot_y, 17, "the bottom row lies 16 pixels below the hot spot")
                    self.assertTrue(any(self.alpha(rows, x, height - 1) > 1 for x in range(width)), "no feet")

    def test_the_speech_box_is_opaque(self):
        for number in self.rows_of("DialogBackground_136", 0, 1):
            width, height, rows = self.pixels(number)
            with self.subTest(picture=number):
                inside = [self.alpha(rows, x, y) for y in range(8, height - 8) for x in range(8, width - 8)]
                self.assertEqual(set(inside), {255})

    def test_the_room_gradient_fades_from_clear_at_the_top_to_opaque_at_the_bottom(self):
        width, height, rows = self.pixels(self.rows_of("GradientBottom_45", 0, 1)[0])
        self.assertEqual((width, height), (256, 256))
        alphas = [self.alpha(rows, 128, y) for y in range(256)]
        self.assertEqual((alphas[1], alphas[-1]), (1, 255))
        self.assertEqual(alphas, sorted(alphas))
        self.assertEqual(rows[128][4 * 128:4 * 128 + 3], bytes([255, 0, 0]))


if __name__ == "__main__":
    unittest.main()
