"""The image bank's numbering pass, its byte layout, its placeholders and the generated bank."""
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from imagebank.anchors import parse_anchors
from imagebank.layout import lay_out, make_placeholders, paddings
from imagebank.manifest import LOCK, REPOSITORY, Manifest
from imagebank.numbering import Numbering
from imagebank.placeholder import CHUNK_OVERHEAD, Placeholder, padded, tag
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
            table("Fixed_1", 1, ["1-9", "11", "13-14", "17-19"]) + table("Named_2", 2, ["@100000", "@100150"])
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
                placeholders = make_placeholders(result.pictures)
                slots = lay_out(result.pictures, placeholders)
                self.assertEqual([s.offset for s in slots[:3]], [0, slots[1].offset, gap])
                pngs = [padded(placeholders[n].encode(s.encoding), s.padding) for n, s in enumerate(slots)]
                self.assertEqual(len(pngs[0]) + len(pngs[1]), gap)
                self.assertEqual(len(pngs[2]), 500)


class PlaceholderTest(unittest.TestCase):
    def test_a_placeholder_is_an_opaque_box_with_its_number_in_the_top_left_pixel(self):
        cases = [(0, PictureFacts(), (8, 8)), (394, PictureFacts(hot=(12, 0), action=(12, 0)), (25, 8)),
                 (23035, PictureFacts(hot=(14, 25), action=(29, 0)), (30, 26)),
                 (16, PictureFacts(size=(20, 30), look="solid"), (20, 30))]
        for number, facts, size in cases:
            with self.subTest(number=number):
                png = Placeholder(number, "Quobb_52", facts).encode()
                width, height, rows = pngcheck.decode(png)
                self.assertEqual((width, height), size)
                self.assertEqual(tuple(rows[0][:3]), tag(number))
                self.assertEqual(rows[0][2], 0x5A)
                self.assertTrue(all(row[3::4] == b"\xff" * width for row in rows))

    def test_every_encoding_and_padding_decodes_to_the_same_pixels(self):
        picture = Placeholder(4151, "Quobb_52", PictureFacts(hot=(10, 41), action=(19, 0)))
        expected = pngcheck.decode(picture.encode())
        for encoding in range(0, 150, 7):
            for extra in (0, 12, 100):
                png = padded(picture.encode(encoding), extra)
                self.assertEqual(len(png), len(picture.encode(encoding)) + extra)
                self.assertEqual(pngcheck.decode(png), expected)


class GeneratedBankTest(unittest.TestCase):
    """The game's own bank, numbered from the committed tables."""

    @classmethod
    def setUpClass(cls):
        started = time.monotonic()
        cls.manifest = Manifest()
        cls.bank = cls.manifest.bank_bytes()
        print("numbering and bank: %.1f s" % (time.monotonic() - started), file=sys.stderr)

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

    def test_every_picture_shows_its_number(self):
        for picture in self.manifest.pictures:
            _, _, rows = pngcheck.decode(self.bank, picture.offset, rows_wanted=1)
            self.assertEqual(tuple(rows[0][:3]), tag(picture.number))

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


if __name__ == "__main__":
    unittest.main()
