"""Rules that the game's sources keep and the compiler cannot see: every fast loop is run, read and
stopped by its declared name, never by a text, and every declared loop is run somewhere; the
global values and strings are read and written by their names, never by a number."""
import re
import unittest
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
GAME = REPOSITORY / "game"
FAST_LOOPS = GAME / "frames" / "fast_loops.h"
# A global value or string read or written by its index instead of its name.
GLOBAL_BY_NUMBER = re.compile(r"\bglobal_(values|strings)\s*->\s*(get|set|add)\(\s*[0-9]")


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


if __name__ == "__main__":
    unittest.main()
