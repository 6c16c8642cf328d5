"""The game's object types: the naming and id rules, the C++ the tables turn into, and what the
game's own tables keep as a whole."""
import subprocess
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

import typetables
from imagebank.anchors import read_anchors
from imagebank.manifest import ANCHORS, REPOSITORY, TABLES
from imagebank.numbering import Numbering
from typetables import Catalogue, TableError, parse_text
from typetables.emit_cpp import HEADER_NAME, LIST_NAME, generate, source_name, text_literal
from typetables.rules import check_game, class_name, project_number


def catalogue(text: str, source: str = "things.table") -> Catalogue:
    return Catalogue(parse_text(text, source))


def picture_type(name: str, type_id: int, display: str) -> str:
    return 'type %s\nkind ActivePicture\nid %d\nname "%s"\n' % (name, type_id, display)


class NamingTest(unittest.TestCase):
    def test_class_names_come_from_the_display_name_and_the_number(self):
        cases = [
            (b"Line of Sight Detector", 66, "LineOfSightDetector_66"),
            (b"Sound System Variables & Constants", 165, "SoundSystemVariablesConstants_165"),
            (b"8-Direction Engine", 29, "Obj8DirectionEngine_29"),
            (b"\xc4mbiance Volume", 211, "MbianceVolume_211"),
            (b"Scripted SFX Fade", 167, "ScriptedSFXFade_167"),
            (b"World.bin (For temporary reading)", 34, "WorldBinForTemporaryReading_34"),
            (b"Press R to reset", 234, "PressRToReset_234"),
        ]
        for display, number, expected in cases:
            with self.subTest(display=display):
                self.assertEqual(class_name(display, number), expected)

    def test_the_game_rules_refuse_a_misnamed_class_a_gap_and_ids_out_of_order(self):
        good = picture_type("Ab_2", 1, "Ab") + picture_type("Cd_5", 2, "Cd")
        check_game(catalogue(good))
        cases = [
            (picture_type("Ab_2", 1, "A b") + picture_type("Cd_5", 2, "Cd"), "makes the class AB_2, not Ab_2"),
            (picture_type("Ab_2", 1, "Ab") + picture_type("Cd_5", 3, "Cd"),
             "Cd_5 has id 3, but its number gives it id 2"),
            (picture_type("Ab_2", 2, "Ab") + picture_type("Cd_5", 1, "Cd"), "Ab_2 has id 2"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(TableError, message):
                    check_game(catalogue(text))


class EmitterTest(unittest.TestCase):
    TABLES = """
type Spark_3
kind Active
id 2
name "Spark"
hidden
collision box
start direction random 0 16
value C = -1.5
string 9 = "Unset"
meaning value C fading "transparency added per tick"
meaning string 9 identifier "the name scripts find it by"
row 0 0 50 50 no 0 2: 7, 5
row 12 4 0 25 yes 1 3: 5, 9, 7
type Shot_4
kind Active
id 3
name "Shot"
projectile
collision mask
row 0 0 50 50 no 0 1: 7
type Label_2
kind Text
id 1
name "\\xC4 \\"Label\\""
paragraph "Sound"
paragraph from main_script_text
box 192 17
text colour 255 255 255 255
alignment 4
"""

    def setUp(self):
        self.files = generate(catalogue(self.TABLES), lambda ref: ref[1] * 100)
        self.source = self.files[source_name("things.table")]

    def test_one_header_one_list_and_one_source_per_table_file(self):
        self.assertEqual(sorted(self.files), sorted([HEADER_NAME, LIST_NAME, "things_types.cpp"]))
        header = self.files[HEADER_NAME]
        self.assertLess(header.index("class Label_2 : public Text"), header.index("class Spark_3 : public Active"))
        self.assertIn("    Spark_3(int x, int y);\n", header)
        self.assertIn('{"Label_2", 1, ObjectTypeList::construct<Label_2>},\n'
                      '    {"Spark_3", 2, ObjectTypeList::construct<Spark_3>},\n'
                      '    {"Shot_4", 3, ObjectTypeList::construct<Shot_4>}', self.files[LIST_NAME])

    def test_only_the_projectile_maker_and_the_list_construct_a_projectile(self):
        header = self.files[HEADER_NAME]
        self.assertIn("template <typename Type>\nType* create_projectile(Frame3&, int, int, int);\n", header)
        self.assertIn("class Shot_4 : public Active {\npublic:\n    static constexpr int type_id = 3;\n\n"
                      "private:\n    friend Shot_4* create_projectile<Shot_4>(Frame3&, int, int, int);\n"
                      "    friend struct ObjectTypeList;\n    Shot_4(int x, int y);\n};\n", header)
        self.assertIn("inline constexpr int projectile_type_ids[] = {\n    Shot_4::type_id,\n    0,\n};\n", header)
        spark = header[header.index("class Spark_3"):header.index("class Shot_4")]
        self.assertNotIn("private:", spark)
        self.assertIn("struct ObjectTypeList {\n    template <class Type>\n"
                      "    static FrameObject* construct(int x, int y)", self.files[LIST_NAME])

    def test_a_class_names_the_values_and_strings_that_have_a_meaning(self):
        header = self.files[HEADER_NAME]
        self.assertIn("    static constexpr int type_id = 2;\n"
                      "    static constexpr int fading = 2;  // value C: transparency added per tick\n"
                      "    static constexpr int identifier = 9;  // string 9: the name scripts find it by\n"
                      "    Spark_3(int x, int y);\n", header)

    def test_frames_are_bank_numbers_in_play_order_after_their_records(self):
        self.assertIn("{0, 0, 50, 50, false, 0, 2},\n    {12, 4, 0, 25, true, 1, 3}", self.source)
        self.assertIn("constexpr std::uint16_t frames[] = {\n    700, 500, 500, 900, 700\n};", self.source)

    def test_the_definition_carries_the_steps_the_type_has(self):
        self.assertIn("constexpr int random_start_directions[] = {\n    0, 16\n};", self.source)
        self.assertIn("{2, -1.5}", self.source)
        self.assertIn('{9, "Unset"sv}', self.source)
        self.assertIn(".box_only = true,", self.source)
        self.assertNotIn(".start_direction =", self.source)
        self.assertIn("{.source = main_script_text}", self.source)
        self.assertIn('#include "game/objects/main_script.h"', self.source)
        self.assertIn("static ClassAnimation class_animation;\n    construct_type(*this, Spark_3_type::type, "
                      "class_animation);", self.source)

    def test_texts_keep_every_byte(self):
        self.assertEqual(text_literal(b'\xc4mb "x" \\ \r\n'), r'"\304mb \"x\" \\ \015\012"sv')
        self.assertEqual(text_literal(b"\xc4" + b"1"), r'"\3041"sv', "an octal escape ends after three digits")


class GameTablesTest(unittest.TestCase):
    """Invariants of the game's own tables."""

    @classmethod
    def setUpClass(cls):
        cls.catalogue = typetables.load_catalogue(TABLES)
        cls.numbering = Numbering(cls.catalogue, read_anchors(ANCHORS))

    def test_ids_and_class_names_follow_the_game_rules(self):
        check_game(self.catalogue)
        self.assertEqual(sorted(t.type_id for t in self.catalogue.tables), list(range(1, 243)))
        numbers = [project_number(t.name) for t in self.catalogue.tables]
        self.assertEqual(len(set(numbers)), len(numbers))

    def test_the_kinds_hold_as_many_types_as_the_game_has(self):
        kinds = Counter(t.kind for t in self.catalogue.tables)
        self.assertEqual(kinds, {"Active": 158, "Text": 36, "INI": 25, "ActivePicture": 17, "BinaryArray": 2,
                                 "LayerObject": 1, "QuickBackdrop": 1, "PythonInterpreter": 1, "ArrayObject": 1})

    def test_display_names_may_repeat_but_each_type_keeps_its_id(self):
        by_name = Counter(t.display_name for t in self.catalogue.tables)
        self.assertEqual({name for name, count in by_name.items() if count > 1}, {b"Frame Variables", b"Settings.ini"})
        stores = Counter(t.store for t in self.catalogue.tables if t.store is not None)
        self.assertEqual([key for key, count in stores.items() if count > 1], [b"Settings.ini"])

    def test_every_frame_is_a_picture_of_the_manifest(self):
        for table in self.catalogue.tables:
            for row in table.rows:
                for ref in row.frames:
                    number = self.numbering.number_of.get(ref)
                    self.assertIsNotNone(number, "%s %d %d" % (table.name, row.animation, row.direction))
                    self.assertIn(ref, self.numbering.pictures[number].refs)

    def test_random_start_directions_are_real_choices(self):
        for table in self.catalogue.tables:
            direction = table.start_direction
            if direction and direction[0] == "random":
                with self.subTest(type=table.name):
                    self.assertEqual(len(set(direction[1:])), len(direction) - 1)

    def test_the_tool_writes_every_file_the_build_expects(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.executable, str(REPOSITORY / "tools" / "make-object-types"), folder],
                           check=True, capture_output=True)
            written = sorted(p.name for p in Path(folder).iterdir())
        expected = [HEADER_NAME, LIST_NAME] + [source_name(str(p)) for p in typetables.table_files(TABLES)]
        self.assertEqual(written, sorted(expected))


if __name__ == "__main__":
    unittest.main()
