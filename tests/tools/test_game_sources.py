"""Rules that the game's sources keep and the compiler cannot see: every fast loop is run, read and
stopped by its declared name, never by a text, and every declared loop is run somewhere."""
import re
import unittest
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
GAME = REPOSITORY / "game"
FAST_LOOPS = GAME / "frames" / "fast_loops.h"


def game_sources():
    return [path for path in sorted(GAME.rglob("*")) if path.suffix in (".cpp", ".h")]


class FastLoopNamesTest(unittest.TestCase):
    def test_no_loop_is_named_by_a_text(self):
        by_text = re.compile(r"\b(run_fast_loop|run_event_loop|loop_position|stop_loop)\(\s*\"")
        found = ["%s:%d" % (path.relative_to(REPOSITORY), number)
                 for path in game_sources()
                 for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1)
                 if by_text.search(line)]
        self.assertEqual(found, [], "loops named by a text instead of their FastLoop")

    def test_every_declared_loop_is_run(self):
        declared = re.findall(r"^    ([a-z0-9_]+),$", FAST_LOOPS.read_text(), re.MULTILINE)
        self.assertGreater(len(declared), 60)
        text = "\n".join(path.read_text(encoding="latin-1") for path in game_sources() if path != FAST_LOOPS)
        unused = [name for name in declared if "FastLoop::" + name not in text]
        self.assertEqual(unused, [])


if __name__ == "__main__":
    unittest.main()
