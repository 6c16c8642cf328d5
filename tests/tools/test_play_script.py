"""scripts/play.sh as a player meets it: the world folder is taken from where the command is run
and checked before anything is installed or built; a folder that is not a game world gets one line
and exit code 2 and stays as it was; the game alone is built, plus the demo world when no folder
is given.

The script runs in a copy of the repository's "scripts" folder whose installer, build script and
game are stand-ins that only note that they ran (and where), so nothing is installed or built."""
import os
import stat
import subprocess
import tempfile
import unittest
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
PLAY = REPOSITORY / "scripts" / "play.sh"

INSTALLER = """#!/bin/sh
echo install >> "$PLAY_LOG"
"""
# The build script writes the demo world when asked for it, as the real one does.
BUILD = """#!/bin/sh
echo "build $*" >> "$PLAY_LOG"
case " $* " in *" demo_world "*) mkdir -p build/demo-world && : > build/demo-world/Game.ini ;; esac
"""
GAME = """#!/bin/sh
echo "game in $PWD" >> "$PLAY_LOG"
"""


def write_program(path: Path, text: str):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)


def snapshot(folder: Path) -> list:
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))


class PlayScript(unittest.TestCase):
    def setUp(self):
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.root = Path(temp.name).resolve()
        self.repository = self.root / "repository"
        write_program(self.repository / "scripts" / "play.sh", PLAY.read_text())
        write_program(self.repository / "scripts" / "install-packages.sh", INSTALLER)
        write_program(self.repository / "scripts" / "build.sh", BUILD)
        write_program(self.repository / "build" / "game" / "quobb-hollowmere", GAME)
        # The player stands in a folder of their own, away from the repository.
        self.player = self.root / "player"
        self.player.mkdir()
        self.log = self.root / "log"
        self.log.touch()

    def play(self, *arguments: str) -> subprocess.CompletedProcess:
        environment = dict(os.environ, PLAY_LOG=str(self.log), DISPLAY=":0")
        return subprocess.run(["../repository/scripts/play.sh", *arguments], cwd=self.player,
                              env=environment, capture_output=True, text=True, timeout=60)

    def steps(self) -> list:
        return self.log.read_text().splitlines()

    def test_a_folder_that_is_not_a_world_gets_one_line_and_nothing_happens(self):
        cases = {
            "missing folder": (None, []),
            "empty folder": ([], []),
            "folder with data but no Game.ini": (["Data/Keyboard/Tarnok Windows.ini", "World/World.ini"], []),
            "Game.ini that is a folder": ([], ["Game.ini"]),
        }
        for name, (files, folders) in cases.items():
            with self.subTest(name):
                world = self.player / name.replace(" ", "-")
                if files is not None:
                    world.mkdir()
                    for file in files:
                        (world / file).parent.mkdir(parents=True, exist_ok=True)
                        (world / file).write_text("[General]\n")
                    for folder in folders:
                        (world / folder).mkdir()
                before = snapshot(world) if world.exists() else None

                result = self.play(world.name)

                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, "play.sh: %s is not a game world: no Game.ini\n" % world.name)
                self.assertEqual(snapshot(world) if world.exists() else None, before)
                self.assertEqual(self.steps(), [])

    def test_a_world_is_found_from_where_the_player_stands(self):
        world = self.player / "worlds" / "cave"
        world.mkdir(parents=True)
        (world / "Game.ini").write_text("[General]\n")
        # A folder of the same name in the repository must not be taken instead.
        (self.repository / "worlds" / "cave").mkdir(parents=True)

        result = self.play("worlds/cave")

        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.steps(), ["install", "build --target quobb-hollowmere", "game in %s" % world])

    def test_without_a_folder_the_demo_world_is_built_and_played(self):
        result = self.play()

        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.steps(), ["install", "build --target quobb-hollowmere --target demo_world",
                                        "game in %s" % (self.repository / "build" / "demo-world")])

    def test_more_than_one_folder_is_refused_before_anything_happens(self):
        result = self.play("one", "two")

        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, "usage: scripts/play.sh [WORLD_DIR]\n")
        self.assertEqual(self.steps(), [])


if __name__ == "__main__":
    unittest.main()
