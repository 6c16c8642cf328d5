"""The object type table format: reading, expanding frames, and the checks a table makes on itself."""
import unittest

from typetables import Catalogue, TableError, parse_text
from typetables.model import ParagraphSource

HEADER = """
type Thing_7
kind Active
id 3
name "Thing"
collision mask
"""


def catalogue(text: str) -> Catalogue:
    return Catalogue(parse_text(text, "test.table"))


def frames(text: str) -> list:
    """The frames of the one row of a table made of HEADER and `text`."""
    return catalogue(HEADER + text).by_name["Thing_7"].rows[0].frames


class FrameListTest(unittest.TestCase):
    def test_frame_notations_expand_in_play_order(self):
        cases = [
            ("row 0 0 50 50 no 0 3: 5, 9, 2", [5, 9, 2]),
            ("row 0 0 50 50 no 0 4: 14310-14313", [14310, 14311, 14312, 14313]),
            ("row 0 0 50 50 no 0 4: 600-597", [600, 599, 598, 597]),
            ("row 0 0 50 50 no 0 3: 19154-19150/2", [19154, 19152, 19150]),
            ("row 0 0 50 50 no 0 5: 13029*3, 7-8", [13029, 13029, 13029, 7, 8]),
            ("row 0 0 50 50 no 0 3: 1, 2,\n  3", [1, 2, 3]),
        ]
        for text, numbers in cases:
            with self.subTest(text=text):
                self.assertEqual(frames(text), [("n", n) for n in numbers])

    def test_offsets_and_new_pictures(self):
        result = frames("row 0 0 50 50 no 0 6: @465472*2, new#a, new 2, new#a")
        self.assertEqual(result[:2], [("o", 465472)] * 2)
        self.assertEqual(result[2], ("new", "Thing_7", "a"))
        self.assertEqual(result[5], result[2])
        self.assertEqual(len(set(result[2:5])), 3, "each plain new is a picture of its own")

    def test_a_list_reference_takes_the_other_rows_frames(self):
        tables = catalogue(HEADER + "row 12 0 0 0 yes 0 2: 40-41\n" + """
type Other_8
kind Active
id 4
name "Other"
collision box
row 12 0 0 0 yes 0 3: list Thing_7 12 0, 99
share Thing_7: 40, 41
""")
        self.assertEqual(tables.by_name["Other_8"].rows[0].frames, [("n", 40), ("n", 41), ("n", 99)])

    def test_a_row_must_list_as_many_frames_as_it_says(self):
        with self.assertRaisesRegex(TableError, "says 3 frames but lists 2"):
            frames("row 0 0 50 50 no 0 3: 1-2")

    def test_mistakes_are_reported_with_their_line(self):
        cases = [
            ("row 0 0 50 50 maybe 0 1: 1", "loops is yes or no"),
            ("row 0 40 50 50 no 0 1: 1", "a direction is 0 to 31"),
            ("row 0 0 50 50 no 1 1: 1", "back-to frame 1 is not a frame"),
            ("row 0 0 60 50 no 0 1: 1", "minimum speed is above"),
            ("row 0 0 50 50 no 0 1: 1\nrow 0 0 50 50 no 0 1: 2", "has a row already"),
            ("row 0 0 50 50 no 0 2: 1,, 2", "empty frame"),
            ("row 0 0 50 50 no 0 1: 1\nvalue Q = x", "value LETTER = NUMBER"),
            ("row 0 0 50 50 no 0 1: 1\nvalue 26 = 1", "A to Z or 0 to 25"),
            ("row 0 0 50 50 no 0 1: 1\npicture 2: hot 1 1", "no frame of Thing_7"),
            ("row 0 0 50 50 no 0 1: 1\npicture 1: hot 1 1\npicture 1: hot 2 2", "hot of 1 is"),
            ("row 0 0 50 50 no 0 1: 1\npicture 1: colour 3", "unknown picture fact"),
            ("row 0 0 50 50 no 0 1: 1\nwobble 3", "unknown line"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(TableError, message) as caught:
                    catalogue(HEADER + text)
                self.assertRegex(str(caught.exception), r"^test\.table:\d+: ")


class HeaderTest(unittest.TestCase):
    def test_header_lines(self):
        table = catalogue("""
type Menu_240
kind Active
id 226
name "\\xC4mbiance \\"Menu\\""
hidden
projectile
collision box
start animation 12
start direction random 0 16
value A = 10
value 24 = -1.5
string 9 = "Unset"
colour 255 255 255 95
shader hue_shader
parameter "fHue" 0.0
parameter "r" colour 255 0 0 0
row 12 0 0 0 yes 0 1: 7
""").by_name["Menu_240"]
        self.assertEqual(table.display_name, b"\xc4mbiance \"Menu\"")
        self.assertTrue(table.hidden)
        self.assertTrue(table.projectile)
        self.assertEqual((table.collision, table.start_animation), ("box", 12))
        self.assertEqual(table.start_direction, ["random", 0, 16])
        self.assertEqual({i: v.text for i, v in table.values.items()}, {0: "10", 24: "-1.5"})
        self.assertEqual(table.strings, {9: b"Unset"})
        self.assertEqual(table.colour, (255, 255, 255, 95))
        self.assertEqual(table.parameters[1], ("r", (255, 0, 0, 0)))

    def test_every_type_has_a_unique_id_and_an_active_type_has_rows(self):
        with self.assertRaisesRegex(TableError, "id 3 is also the id of Thing_7"):
            catalogue(HEADER + "row 0 0 50 50 no 0 1: 1\n" + HEADER.replace("Thing_7", "Twin_9"))
        with self.assertRaisesRegex(TableError, "has no rows"):
            catalogue(HEADER)


class KindTest(unittest.TestCase):
    """What each kind's construction takes from its table, and the lines a kind cannot take."""

    @staticmethod
    def one(kind: str, lines: str):
        return catalogue('type Thing_7\nkind %s\nid 3\nname "Thing"\n%s' % (kind, lines)).by_name["Thing_7"]

    def test_a_text_takes_its_paragraphs_in_order(self):
        table = self.one("Text", 'hidden\nparagraph "Sound"\nparagraph ""\nparagraph from main_script_text\n'
                                 'paragraph lines:\n  "one",\n  "two, \\"2\\"",\n  "three"\n'
                                 "box 192 17\ntext colour 230 230 250 255\nalignment 6\n")
        self.assertEqual(table.paragraphs[:2], [b"Sound", b""])
        self.assertEqual(table.paragraphs[2], ParagraphSource("main_script_text"))
        self.assertEqual(table.paragraphs[3], b'one\r\ntwo, "2"\r\nthree')
        self.assertEqual((table.box, table.text_colour, table.alignment), ((192, 17), (230, 230, 250, 255), 6))

    def test_the_other_kinds_settings(self):
        backdrop = self.one("QuickBackdrop", "fill colour 0 0 0 255\nbox 930 524\ncolour 255 255 255 191\n")
        self.assertEqual((backdrop.fill_colour, backdrop.box, backdrop.colour),
                         ((0, 0, 0, 255), (930, 524), (255, 255, 255, 191)))
        self.assertEqual(self.one("ArrayObject", "size 8 32 1\n").size, (8, 32, 1))
        ini = self.one("INI", 'store "Dialog"\nvalue A = 1\n')
        self.assertEqual((ini.store, ini.values[0].text), (b"Dialog", "1"))
        self.assertTrue(self.one("BinaryArray", "hidden\n").hidden)
        self.one("PythonInterpreter", "")

    def test_a_line_the_kind_does_not_take_or_a_missing_one_is_an_error(self):
        text = "paragraph \"A\"\nbox 1 1\ntext colour 0 0 0 255\nalignment 4\n"
        cases = [
            ("Text", text + "value A = 1\n", "a Text type has no 'value' line"),
            ("Text", text + "collision box\n", "a Text type has no 'collision' line"),
            ("Text", text.replace("alignment 4\n", ""), "Thing_7 has no alignment line"),
            ("Text", text.replace("alignment 4", "alignment 9"), "alignment flags are 0 to 7"),
            ("Text", text + "paragraph from nowhere\n", "paragraph from nowhere"),
            ("Text", text + 'paragraph lines: "a" "b"\n', "paragraph lines:"),
            ("ActivePicture", "store \"X\"\n", "has no 'store' line"),
            ("INI", "hidden\n", "an INI type has no 'hidden' line"),
            ("Text", text + "projectile\n", "a Text type has no 'projectile' line"),
            ("Active", "collision box\nrow 0 0 50 50 no 0 1: 1\nprojectile yes\n", "'projectile' takes nothing"),
            ("INI", "row 0 0 50 50 no 0 1: 1\n", "an INI type has no .row. line"),
            ("LayerObject", "value A = 1\n", "has no 'value' line"),
            ("ArrayObject", "", "has no size line"),
            ("ArrayObject", "size 8 0 1\n", "size X Y Z, each 1 or more"),
            ("QuickBackdrop", "fill colour 0 0 0 255\nbox 1 1\n", "has no colour line"),
            ("QuickBackdrop", "fill 0 0 0 255\n", "fill colour R G B A"),
            ("Active", "collision box\nrow 0 0 50 50 no 0 1: 1\nbox 3 3\n", "an Active type has no 'box' line"),
            ("Active", "collision box\nrow 0 0 50 50 no 0 1: 1\nparameter \"r\" 1.0\n", "need a shader line"),
        ]
        for kind, lines, message in cases:
            with self.subTest(kind=kind, message=message):
                with self.assertRaisesRegex(TableError, message):
                    self.one(kind, lines)


class MeaningTest(unittest.TestCase):
    """The names that event code gives a type's values and strings."""

    def test_values_and_strings_take_their_names_in_order(self):
        table = catalogue(HEADER + 'row 0 0 50 50 no 0 1: 1\n'
                          'meaning value A speed_x "horizontal speed, hundredths of a pixel per tick"\n'
                          'meaning value 24 depth "its depth class"\n'
                          'meaning string 0 cause "the cause of death it deals"\n').by_name["Thing_7"]
        self.assertEqual(table.meanings, [
            ("value", 0, "speed_x", "horizontal speed, hundredths of a pixel per tick"),
            ("value", 24, "depth", "its depth class"),
            ("string", 0, "cause", "the cause of death it deals"),
        ])

    def test_a_name_is_given_once_to_one_slot(self):
        row = 'row 0 0 50 50 no 0 1: 1\n'
        cases = [
            ('meaning value A speed "a"\nmeaning value B speed "b"\n', "the name 'speed' is given twice"),
            ('meaning value A speed "a"\nmeaning string 0 speed "b"\n', "the name 'speed' is given twice"),
            ('meaning value A speed "a"\nmeaning value 0 pace "b"\n', "value 0 has a meaning already"),
            ('meaning string 10 text "a"\n', "a string is 0 to 9"),
            ('meaning value A Speed "a"\n', "meaning value LETTER name"),
            ('meaning value A new "a"\n', "'new' cannot name a value or string in C\\+\\+"),
            ('meaning value A type_id "a"\n', "'type_id' cannot name"),
            ('meaning value D angle "a"\n', "'angle' would hide the object's own field"),
            ('meaning value A speed\n', "meaning value LETTER name"),
        ]
        for lines, message in cases:
            with self.subTest(lines=lines):
                with self.assertRaisesRegex(TableError, message):
                    catalogue(HEADER + row + lines)

    def test_only_the_kinds_with_values_take_meanings(self):
        with self.assertRaisesRegex(TableError, "has no 'meaning' line"):
            KindTest.one("LayerObject", 'meaning value A speed "a"\n')
        self.assertEqual(KindTest.one("INI", 'meaning string 2 file "the file"\n').meanings,
                         [("string", 2, "file", "the file")])


class ExpectTest(unittest.TestCase):
    TABLE = HEADER + """
row 0 0 50 50 no 0 1: 5
row 12 0 0 0 yes 0 4: 6, 7, 6, new
row 12 16 0 0 yes 0 2: 8-9
"""

    def test_counts_that_agree_pass(self):
        catalogue(self.TABLE + "expect animations 2\nexpect rows 3\nexpect frames 7\nexpect pictures 6\n"
                               "expect pictures 3 in 12 0\n")

    def test_a_transcription_slip_fails(self):
        for line, message in [("expect rows 4", "expected 4 rows, the table has 3"),
                              ("expect frames 8", "expected 8 frames"),
                              ("expect pictures 7", "expected 7 pictures"),
                              ("expect pictures 4 in 12 0", "expected 4 pictures"),
                              ("expect animations 3", "expected 3 animations")]:
            with self.subTest(line=line):
                with self.assertRaisesRegex(TableError, message):
                    catalogue(self.TABLE + line + "\n")


class ShareTest(unittest.TestCase):
    OTHER = """
type Copy_9
kind Active
id 5
name "Copy"
collision mask
row 0 0 50 50 no 0 1: 30
row 12 0 0 0 yes 0 2: %s
share Thing_7: animations 12
"""

    def test_rows_declared_equal_must_be_equal(self):
        mine = HEADER + "row 0 0 50 50 no 0 1: 29\nrow 12 0 0 0 yes 0 2: 40-41\n"
        catalogue(mine + self.OTHER % "40-41")
        with self.assertRaisesRegex(TableError, "animation 12 differs from that of Thing_7"):
            catalogue(mine + self.OTHER % "41-40")


if __name__ == "__main__":
    unittest.main()
