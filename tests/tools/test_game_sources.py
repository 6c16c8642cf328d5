"""Rules that the game's sources keep and the compiler cannot see: every fast loop is run, read and
stopped by its declared name, never by a text, and every declared loop is run somewhere; globals,
alterable values and strings are named, never numbered or lettered; every named loop and every
event group of the game frame has a body that does something; a room's contents are made through
the one helper that checks their types against the room object list."""
import re
import unittest
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
GAME = REPOSITORY / "game"
FAST_LOOPS = GAME / "frames" / "fast_loops.h"
# A global value or string read or written by its index instead of its name.
GLOBAL_BY_NUMBER = re.compile(r"\bglobal_(values|strings)\s*->\s*(get|set|add)\(\s*[0-9]")

# An alterable value or string named by its letter (value_C, value_AB, string_B) instead of its
# type's name for it (Quobb_52::speed_x).
LETTER_NAME = re.compile(r"\b(value_[A-Z]{1,2}|string_[A-Z])\b")
# The places where letters may stand, each with the reason: only where the values are plain
# indexes, not values with a meaning.
LETTER_ALLOWED = {
    # The declaration of the letters, for code that walks values by index (a loop over values 0
    # to 19, clearing 0 to 5).
    "game/events/event_list/event_objects.h",
}
# An alterable value or string read or written by a bare index: the helpers' index argument, or
# the value and string stores of an object (the globals are checked above).
INDEX_BY_NUMBER = re.compile(
    r"\b(value_of|string_of|set_value|set_string|add_value|with_string|where_value|where_value_is)"
    r"\([^,()]*(\([^()]*\))?[^,()]*,\s*[0-9]+\s*[,)]"
    r"|\b(values|strings)\s*->\s*(get|set|add|subtract)\(\s*[0-9]")

# The code that builds a room's contents: the sprite factory, the robot assembly and the decoration
# objects. It creates through create_room_object, whose compile-time check keeps every type it makes
# on the list that the room clean-up destroys.
ROOM_CONTENTS = [GAME / "events" / "sprites", GAME / "events" / "robots" / "robot_assembly.cpp",
                 GAME / "events" / "rooms" / "decoration_objects.cpp"]
UNCHECKED_CREATION = re.compile(r"\bcreate_instance<|\badd_created_instance\(")

FAST_LOOP_NAMES = GAME / "frames" / "fast_loops.cpp"
FRAME3 = GAME / "frames" / "frame3.h"
FOREACH_LOOPS = GAME / "events" / "event_list" / "foreach_loops.h"
FOREACH_LOOP_NAMES = GAME / "events" / "event_list" / "foreach_loop_names.cpp"
FOREACH_BODIES = GAME / "events" / "event_list" / "foreach_loops.cpp"

def game_sources():
    return [path for path in sorted(GAME.rglob("*")) if path.suffix in (".cpp", ".h")]


def lines_matching(pattern):
    """The places, file:line, of the game's source lines in which the pattern is found."""
    return ["%s:%d" % (path.relative_to(REPOSITORY), number)
            for path in game_sources()
            for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1)
            if pattern.search(line)]


class FastLoopNamesTest(unittest.TestCase):
    def test_no_loop_is_named_by_a_text(self):
        by_text = re.compile(r"\b(run_fast_loop|run_event_loop|loop_position|stop_loop)\(\s*\"")
        self.assertEqual(lines_matching(by_text), [], "loops named by a text instead of their FastLoop")

    def test_every_declared_loop_is_run(self):
        declared = re.findall(r"^    ([a-z0-9_]+),$", FAST_LOOPS.read_text(), re.MULTILINE)
        self.assertGreater(len(declared), 60)
        text = "\n".join(path.read_text(encoding="latin-1") for path in game_sources() if path != FAST_LOOPS)
        unused = [name for name in declared if "FastLoop::" + name not in text]
        self.assertEqual(unused, [])


class GlobalNamesTest(unittest.TestCase):
    def test_no_global_is_named_by_a_number(self):
        self.assertEqual(lines_matching(GLOBAL_BY_NUMBER), [], "globals named by a number instead of their name")

    def test_the_rule_sees_a_global_named_by_a_number(self):
        for line, caught in [("global_values->set(2, 1.0);", True),
                             ("frame.global_strings->get(11)", True),
                             ("global_values->set(GlobalValue::script_success, 1.0);", False),
                             ("global_values->get(GlobalValue::room_x) + 2", False)]:
            with self.subTest(line=line):
                self.assertEqual(bool(GLOBAL_BY_NUMBER.search(line)), caught)


class AlterableNamesTest(unittest.TestCase):
    def test_no_value_or_string_is_named_by_a_letter(self):
        lettered = [place for place in lines_matching(LETTER_NAME) if place.split(":")[0] not in LETTER_ALLOWED]
        self.assertEqual(lettered, [], "values or strings named by a letter instead of their type's name")

    def test_every_allowed_place_exists(self):
        for path in sorted(LETTER_ALLOWED):
            with self.subTest(path=path):
                self.assertTrue((REPOSITORY / path).is_file())

    def test_no_value_or_string_is_named_by_a_number(self):
        self.assertEqual(lines_matching(INDEX_BY_NUMBER), [],
                         "values or strings named by a number instead of their type's name")

    def test_the_rules_see_a_letter_or_a_number(self):
        for line, pattern, caught in [("set_value(quake, value_A, 1);", LETTER_NAME, True),
                                      ("for (int index : {value_O, value_AB})", LETTER_NAME, True),
                                      ("set_string(fairy, string_B, name);", LETTER_NAME, True),
                                      ("set_value(quake, GlowSmokeEffect_55::fading_speed, 1);", LETTER_NAME, False),
                                      ("const double input_value_A = 0;", LETTER_NAME, False),
                                      ("set_string(fairy, 0, script_arg_text(args, 0));", INDEX_BY_NUMBER, True),
                                      ("value_of(first_instance<Music>(frame), 4) == 1", INDEX_BY_NUMBER, True),
                                      ("counters->values->subtract(1, 1.0);", INDEX_BY_NUMBER, True),
                                      ("variables->strings->get(1)", INDEX_BY_NUMBER, True),
                                      ("set_value(glow, Glow::sprite_layer, 2);", INDEX_BY_NUMBER, False),
                                      ("set_value(object, index, 0);", INDEX_BY_NUMBER, False),
                                      ("global_values->set(GlobalValue::scratch_a, 0);", INDEX_BY_NUMBER, False)]:
            with self.subTest(line=line):
                self.assertEqual(bool(pattern.search(line)), caught)


class RoomContentsTest(unittest.TestCase):
    def room_contents_sources(self):
        paths = []
        for place in ROOM_CONTENTS:
            self.assertTrue(place.exists(), place)
            paths += sorted(p for p in place.rglob("*") if p.suffix in (".cpp", ".h")) if place.is_dir() else [place]
        return paths

    def test_room_contents_create_only_room_objects(self):
        unchecked = ["%s:%d" % (path.relative_to(REPOSITORY), number)
                     for path in self.room_contents_sources()
                     for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1)
                     if UNCHECKED_CREATION.search(line)]
        self.assertEqual(unchecked, [], "room contents created without the room object check")

    def test_the_rule_sees_an_unchecked_creation(self):
        for line, caught in [("auto* ring = create_instance<PlayerInteractionRing_142>(frame, x, y, 2);", True),
                             ("frame.add_created_instance(object, layer);", True),
                             ("auto* ring = create_room_object<PlayerInteractionRing_142>(frame, x, y, 2);", False)]:
            with self.subTest(line=line):
                self.assertEqual(bool(UNCHECKED_CREATION.search(line)), caught)


def source_text():
    return "\n".join(path.read_text(encoding="latin-1") for path in game_sources())
def member_functions(text):
    """The member functions defined in the text, and those among them whose whole body is empty or
    "return true;"."""
    defined = set(re.findall(r"\b(?:bool|void)\s+\w+::(\w+)\([^)]*\)\s*\{", text))
    empty = re.compile(r"\b(?:bool|void)\s+\w+::(\w+)\([^)]*\)\s*\{\s*(?:return true;\s*)?\}")
    return defined, set(empty.findall(text))
def called_functions(code):
    return set(re.findall(r"\b(\w+)\s*\(", code))
def fast_loop_bodies(text, loop):
    """The functions that the lambdas of the loop's run sites call, and the function named after
    the loop (for a loop that its run site names through a variable)."""
    calls = {"loop_" + loop}
    for site in re.finditer(r"\brun_(?:event_loop|fast_loop)\(\s*FastLoop::%s\b" % loop, text):
        lambda_start = text.index("{", text.index("]", site.end()))
        depth, end = 0, lambda_start
        for end in range(lambda_start, len(text)):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            if depth == 0:
                break
        calls |= called_functions(text[lambda_start:end])
    return calls
class LoopBodiesTest(unittest.TestCase):
    def test_every_loop_and_group_has_a_body(self):
        text = source_text()
        defined, idle = member_functions(text)
        missing = []
        fast_loops = re.findall(r"^    ([a-z0-9_]+),$", FAST_LOOPS.read_text(), re.MULTILINE)
        fast_names = re.findall(r'^    "([^"]+)",$', FAST_LOOP_NAMES.read_text(), re.MULTILINE)
        self.assertEqual(len(fast_loops), len(fast_names))
        for loop, name in zip(fast_loops, fast_names):
            if not (fast_loop_bodies(text, loop) & defined) - idle:
                missing.append("fast loop " + name)
        foreach_loops = re.findall(r"^    (loop_[a-z0-9_]+),$", FOREACH_LOOPS.read_text(), re.MULTILINE)
        foreach_names = re.findall(r'^    "([^"]+)",$', FOREACH_LOOP_NAMES.read_text(), re.MULTILINE)
        self.assertEqual(len(foreach_loops), len(foreach_names))
        bodies_text = FOREACH_BODIES.read_text()
        bodies = dict(re.findall(r"bodies\[(loop_\w+)\] = &Frame3::(\w+);", bodies_text))
        dispatcher_own = set(re.findall(r"\bloop == (loop_\w+)", bodies_text))
        for loop, name in zip(foreach_loops, foreach_names):
            if loop not in dispatcher_own and (bodies.get(loop) not in defined or bodies[loop] in idle):
                missing.append("for-each loop " + name)
        groups = re.findall(r"^    void (events_\w+)\(\);$", FRAME3.read_text(), re.MULTILINE)
        self.assertGreater(len(groups), 100)
        missing += ["group " + group for group in groups if group in idle]
        self.assertEqual(sorted(missing), [])


if __name__ == "__main__":
    unittest.main()
