"""The generated world, as the game's start-up and room loading read it: every file the start-up
reads exists and parses, the workspace archive holds whole rooms, the pictures, sounds and
scripts that the data files name exist and are valid, and two runs give the same bytes."""
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
import wave
from pathlib import Path

import pngcheck

REPOSITORY = Path(__file__).resolve().parents[2]
MAKE_WORLD = REPOSITORY / "tools" / "make-world"
SHADERS = REPOSITORY / "game" / "data" / "shaders"
PLATFORM = "Tarnok Windows"
SPACE = " \t\n\v\f\r"
ROOM_ENTRIES = (" Script", " Settings", " Tiles", " Robots", " Objects", " Sprites")
CONTROLS = ("Select", "Left", "Right", "Up", "Down", "Transform", "Inventory", "Quick Map", "Power",
            "Jump", "Dampen")
TILE, CELL, COLUMNS, ROWS = 44, 32, 31, 18
# The type texts that the robot assembly knows ("" makes no part).
SENSOR_TYPES = ("", "Null Sensor", "Radius", "Star", "Flip Flop", "Fixed Angle", "Sync")
ENGINE_TYPES = ("", "Null Engine", "8-Direction", "360-Degree", "Back and Fourth", "Hopper")
ARMS_TYPES = ("", "Null Arms", "Double Plasma", "Ghost Cannon", "Magnet", "Laser", "Chaos Laser", "Electric",
              "Pulse", "Heat Seeker")


# A reader of the game's INI format: groups and key=value lines, ';' and '#' comment lines, a ';'
# after white space ending a value, ':' separating only in a line without '='.

def find_char_or_comment(text: str, start: int, wanted: str):
    for position in range(start, len(text)):
        if text[position] == wanted:
            return position
        if text[position] == ";" and position > start and text[position - 1] in SPACE:
            return None
    return None


def read_ini(data: bytes) -> tuple:
    """({group: {key: value}}, number of the first bad line or 0)."""
    groups, group, bad = {}, "", 0
    for number, line in enumerate(data.decode("latin-1").split("\n"), 1):
        if number == 1 and line.startswith("\xef\xbb\xbf"):
            line = line[3:]
        line = line.strip(SPACE)
        if not line or line[0] in ";#":
            continue
        if line[0] == "[":
            end = find_char_or_comment(line, 1, "]")
            if end is None:
                bad = bad or number
            else:
                group = line[1:end][:49]
            continue
        separator = find_char_or_comment(line, 0, "=")
        if separator is None:
            separator = find_char_or_comment(line, 0, ":")
        if separator is None:
            bad = bad or number
            continue
        value = line[separator + 1:].lstrip(SPACE)
        end = find_char_or_comment(value, 0, "\0")
        groups.setdefault(group, {})[line[:separator].rstrip(SPACE)] = value[:end].rstrip(SPACE)
    return groups, bad


def read_archive(data: bytes) -> list:
    """[(name, data)] of a workspace archive; refused unless every entry is whole."""
    entries, position = [], 0
    while position < len(data):
        end = data.index(b"\0", position)
        (length,) = struct.unpack("<I", data[end + 1:end + 5])
        if end + 5 + length > len(data):
            raise ValueError("entry %r ends past the archive" % data[position:end])
        entries.append((data[position:end].decode("latin-1"), data[end + 5:end + 5 + length]))
        position = end + 5 + length
    return entries


def ogg_crc(data: bytes) -> int:
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def read_ogg(data: bytes) -> dict:
    """The Vorbis identification header of an Ogg file whose pages are whole and correct."""
    position, serials, flags = 0, set(), []
    first_packet = b""
    while position < len(data):
        if data[position:position + 4] != b"OggS":
            raise ValueError("no page at %d" % position)
        header_type, serial = data[position + 5], data[position + 14:position + 18]
        count = data[position + 26]
        sizes = data[position + 27:position + 27 + count]
        end = position + 27 + count + sum(sizes)
        page = bytearray(data[position:end])
        page[22:26] = b"\0\0\0\0"
        if ogg_crc(bytes(page)) != struct.unpack("<I", data[position + 22:position + 26])[0]:
            raise ValueError("bad page checksum at %d" % position)
        if not flags:
            first_packet = data[position + 27 + count:end]
        serials.add(serial)
        flags.append(header_type)
        position = end
    if len(serials) != 1 or not flags[0] & 2 or not flags[-1] & 4:
        raise ValueError("not one whole logical stream")
    if first_packet[:7] != b"\x01vorbis":
        raise ValueError("not a Vorbis stream")
    channels, rate = struct.unpack("<BI", first_packet[11:16])
    return {"channels": channels, "rate": rate}


def python2_to_3(text: str, name: str) -> str:
    """The Python 3 form of Python 2 source, as the game translates world scripts; a text that is
    not valid Python 2 raises."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        from lib2to3.refactor import RefactoringTool, get_fixers_from_package
        tool = RefactoringTool(get_fixers_from_package("lib2to3.fixes"))
        return str(tool.refactor_string(text if text.endswith("\n") else text + "\n", name))


def global_names(code) -> set:
    names = set(code.co_names)
    for constant in code.co_consts:
        if hasattr(constant, "co_names"):
            names |= global_names(constant)
    return names


class ScriptRun:
    """Runs a world script's handlers with the game's script functions stubbed: the rooms are those
    of the archive, and every other function records its call and returns None."""

    def __init__(self, rooms: set, x: int, y: int):
        self.rooms, self.x, self.y = rooms, x, y
        self.calls = []

    def room_set(self, x, y):
        if (int(x), int(y)) not in self.rooms:
            return False
        self.x, self.y = int(x), int(y)
        return True

    def recorder(self, function: str):
        return lambda *args: self.calls.append((function, args))

    def load(self, source: str, name: str) -> dict:
        code = compile(python2_to_3(source, name), name, "exec")
        namespace = {function: self.recorder(function) for function in global_names(code)}
        namespace.update(room_x=lambda: self.x, room_y=lambda: self.y, room_set=self.room_set,
                         room_exists=lambda x, y: (int(x), int(y)) in self.rooms)
        exec(code, namespace)
        return namespace


class GeneratedWorldTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.roots, cls.error = [], None
        for run in ("first", "second"):
            root = Path(cls.folder.name) / run
            started = time.monotonic()
            result = subprocess.run([sys.executable, str(MAKE_WORLD), str(root)], capture_output=True,
                                    text=True)
            seconds = time.monotonic() - started
            print("make-world, %s run: %.2f s (exit %d)" % (run, seconds, result.returncode))
            if result.returncode and cls.error is None:
                cls.error = result.stderr
            cls.roots.append(root)
        cls.root = cls.roots[0]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def setUp(self):
        self.assertIsNone(self.error, "make-world failed")

    # Helpers.

    def path(self, name: str) -> Path:
        return self.root / name

    def ini(self, name: str) -> dict:
        self.assertTrue(self.path(name).is_file(), name)
        groups, bad = read_ini(self.path(name).read_bytes())
        self.assertEqual(bad, 0, "%s: bad line %d" % (name, bad))
        return groups

    def assert_png(self, name: str) -> tuple:
        self.assertTrue(self.path(name).is_file(), name)
        width, height, _ = pngcheck.decode(self.path(name).read_bytes())
        return width, height

    def world(self) -> dict:
        return self.ini("World/World.ini")["General"]

    def adventure(self) -> str:
        return self.world()["Default Adventure"]

    def default_save(self) -> dict:
        return self.ini("World/Default Saves/%s.ini" % self.adventure())

    def settings(self) -> dict:
        return self.ini("Data/Default Settings/%s.ini" % PLATFORM)

    def rooms(self) -> dict:
        """{(x, y): {suffix: data}} of the archive."""
        rooms = {}
        for name, data in read_archive(self.path("World/World.bin").read_bytes()):
            key, suffix = name.split(" ", 1)
            x, y = (int(part) for part in key.split(","))
            rooms.setdefault((x, y), {})[" " + suffix] = data
        return rooms

    def room_ini(self, room: dict, suffix: str) -> dict:
        groups, bad = read_ini(room[suffix])
        self.assertEqual(bad, 0, "%s: bad line %d" % (suffix, bad))
        return groups

    def mask_is_solid(self, tileset: str, column: int, row: int) -> bool:
        _, _, rows = pngcheck.decode(self.path("World/Masks/%s.png" % tileset).read_bytes())
        centre_x, centre_y = column * TILE + TILE // 2, row * TILE + TILE // 2
        return rows[centre_y][4 * centre_x + 3] != 0

    def dialog(self) -> dict:
        merged = {}
        files = [self.ini("World/Dialog/Dialog.ini")]
        files += [self.ini("World/Dialog/%s.ini" % name) for name in files[0]["Files"].values()]
        for groups in files:
            for group, items in groups.items():
                for key, value in items.items():
                    merged.setdefault(group, {}).setdefault(key, value)
        return merged

    # The start-up.

    def test_every_file_the_start_up_reads_exists_and_parses(self):
        for name in ("Game.ini", "Data/Default Settings/%s.ini" % PLATFORM, "Data/Keyboard/%s.ini" % PLATFORM,
                     "World/World.ini", "World/Objects/Objects.ini", "World/Achievements/Achievements.ini",
                     "World/Creatures.ini", "World/Characters/Characters.ini", "World/Dialog/Dialog.ini",
                     "World/Music/Music.ini", "World/Sounds/Sounds.ini", "World/Ambiance/Ambiance.ini",
                     "World/Cache.ini"):
            with self.subTest(name):
                self.assertTrue(self.ini(name), "%s holds nothing" % name)
        for name in self.root.rglob("*.ini"):
            with self.subTest(name.relative_to(self.root)):
                self.ini(str(name.relative_to(self.root)))
        for name in ("World/Sprites.dat", "World/World.bin", "World/Global Script.py",
                     "Data/Ubuntu-Mono Regular.ttf"):
            self.assertGreater(self.path(name).stat().st_size, 0, name)

    def test_the_start_up_checks_pass(self):
        game = self.ini("Game.ini")
        self.assertEqual(game["General"]["Portable Mode"], "1")
        system = game["General"]["Achievement System"]
        self.assertIn(PLATFORM, game["Application Data Paths"])
        world = self.world()
        for key in ("Title", "Author"):
            self.assertTrue(world[key])
            self.assertFalse(set(world[key]) & set('.:\\/*?<>|"'), world[key])
        self.assertEqual((world["Default Game Mode"], world["Return Game Mode"]), ("Game", "Game"))
        self.assertIn(system + " Title", self.ini("World/Achievements/Achievements.ini")["General"])

    def test_the_default_settings_hold_every_setting_with_a_value_the_menu_offers(self):
        settings = self.settings()
        offered = {"Window Mode": ("Windowed", "Full Screen"), "Edge Lines": ("Enabled", "Disabled"),
                   "Graphics": ("High Quality", "Normal"), "Tutorial": ("Enabled", "Disabled")}
        for key, values in offered.items():
            self.assertIn(settings["General"][key], values, key)
        self.assertEqual(settings["Controls"]["Layout"], "Simple")
        for key in ("Sound Volume", "Music Volume", "Ambiance Volume", "Out of Focus Volume"):
            self.assertTrue(0 <= int(settings["Sound"][key]) <= 100, key)

    def test_every_key_in_use_has_a_name_and_a_picture(self):
        keyboard = self.ini("Data/Keyboard/%s.ini" % PLATFORM)
        controls = self.settings()["Controls"]
        codes = [controls[control] for control in CONTROLS]
        codes += list(keyboard["Menu Keys"].values()) + list(keyboard["Aliases"].values())
        codes += list(keyboard["Aliases"])
        for code in codes:
            with self.subTest(code=code):
                self.assertTrue(0 <= int(code) <= 325)
                self.assertTrue(keyboard["Names"][code])
        self.assertEqual(keyboard["Files"].keys(), keyboard["Names"].keys())
        self.assertEqual(set(keyboard["Menu Keys"]),
                         {"Left", "Right", "Up", "Down", "Select", "Open and Close", "Reset Key"})
        for picture in keyboard["Files"].values():
            self.assert_png("Data/Keyboard/%s.png" % picture)
        self.assertEqual(len(set(controls[control] for control in CONTROLS)), len(CONTROLS),
                         "two controls share a key")

    def test_the_shaders_are_copied_when_the_project_has_them(self):
        copied = self.path("Data/Shaders")
        if not SHADERS.is_dir():
            self.assertFalse(copied.exists())
            return
        sources = sorted(path for path in SHADERS.iterdir() if path.is_file())
        self.assertEqual(sorted(path.name for path in copied.iterdir()), [path.name for path in sources])
        for source in sources:
            self.assertEqual((copied / source.name).read_bytes(), source.read_bytes(), source.name)

    def test_the_font_and_the_image_bank_are_what_their_readers_expect(self):
        self.assertEqual(self.path("Data/Ubuntu-Mono Regular.ttf").read_bytes()[:4], b"\0\1\0\0")
        self.assertEqual(self.path("World/Sprites.dat").read_bytes()[:8], pngcheck.SIGNATURE)

    # Pictures and sounds.

    def test_every_cached_picture_exists_and_is_a_png(self):
        images = self.ini("World/Cache.ini")["Images"]
        self.assertEqual(sorted(images, key=int), [str(n) for n in range(len(images))])
        self.assertGreaterEqual(len(images), 12)
        for name in images.values():
            with self.subTest(name):
                self.assert_png("World/%s.png" % name)

    def test_every_sound_file_exists_and_is_a_valid_wav_or_ogg(self):
        sounds = self.ini("World/Sounds/Sounds.ini")
        for name, file in sounds["Files"].items():
            with self.subTest(sound=name), wave.open(str(self.path("World/Sounds/%s.wav" % file))) as wav:
                self.assertEqual((wav.getnchannels(), wav.getsampwidth(), wav.getframerate()), (1, 2, 44100))
                self.assertGreater(wav.getnframes(), 0)
        for group, items in sounds.items():
            if group != "Files":
                for key, value in items.items():
                    if key.startswith("Sound ") and key != "Sound Files":
                        self.assertIn(value, sounds["Files"], "[%s] %s" % (group, key))
        ambiance = self.ini("World/Ambiance/Ambiance.ini")["Files"]
        oggs = ["World/Ambiance/%s.ogg" % ambiance["Ambiance %d" % slot] for slot in range(8)]
        oggs += ["World/Music/%s.ogg" % track["File"] for track in self.ini("World/Music/Music.ini").values()]
        for name in oggs:
            with self.subTest(name):
                self.assertEqual(read_ogg(self.path(name).read_bytes()), {"channels": 1, "rate": 44100})

    def test_the_data_files_name_pictures_that_exist(self):
        for group, items in self.ini("World/Characters/Characters.ini").items():
            self.assert_png("World/Characters/%s.png" % items["Image"])
        for group, items in self.ini("World/Objects/Objects.ini").items():
            self.assert_png("World/Objects/%s.png" % items["Image"])
        for group, items in self.ini("World/Achievements/Achievements.ini").items():
            if group != "General":
                self.assertTrue(items["Name"])
                self.assert_png("World/Achievements/%s.png" % group)
        adventure = self.adventure()
        self.ini("World/Items/Inventory (%s).ini" % adventure)
        self.assert_png("World/Items/Inventory (%s).png" % adventure)

    def test_dialog_lines_name_characters_and_pictures_that_exist(self):
        characters = self.ini("World/Characters/Characters.ini")
        for group, items in self.dialog().items():
            if group == "Files":
                continue
            for key, value in items.items():
                with self.subTest(group=group, key=key):
                    if key.endswith(" Image"):
                        self.assert_png("World/Dialog/%s.png" % value)
                    else:
                        speaker = value[1:value.index(")")].split(",")[-1]
                        self.assertIn(speaker, characters)

    # Rooms.

    def test_the_archive_holds_whole_rooms_with_all_six_entries(self):
        rooms = self.rooms()
        self.assertIn((0, 0), rooms)
        self.assertIn((1, 0), rooms)
        for coordinates, room in rooms.items():
            with self.subTest(room=coordinates):
                self.assertEqual(sorted(room), sorted(ROOM_ENTRIES))
                for suffix in ROOM_ENTRIES[1:]:
                    self.room_ini(room, suffix)
                python2_to_3(room[" Script"].decode("latin-1"), "room %d,%d" % coordinates)

    def test_every_room_belongs_to_the_adventure_and_names_its_music_and_ambiance(self):
        music = self.ini("World/Music/Music.ini")
        presets = self.ini("World/Ambiance/Ambiance.ini")
        for coordinates, room in self.rooms().items():
            with self.subTest(room=coordinates):
                settings = self.room_ini(room, " Settings")["General"]
                self.assertEqual(settings[self.adventure()], "1")
                for key in ("Gradient Top", "Gradient Bottom"):
                    self.assertTrue(0 <= int(settings[key]) < 1 << 24, key)
                for index in range(4):
                    if settings.get("Music %d" % index):
                        self.assertIn(settings["Music %d" % index], music)
                for index in range(7):
                    if settings.get("Ambiance %d" % index):
                        self.assertIn(settings["Ambiance %d" % index], presets)

    def test_tile_maps_have_eighteen_rows_of_31_cells_from_tiles_that_exist(self):
        for coordinates, room in self.rooms().items():
            tiles = self.room_ini(room, " Tiles")
            tilesets = [tiles["General"]["Tileset %d" % n] for n in range(3)]
            sizes = []
            for name in tilesets:
                picture = self.assert_png("World/Tilesets/%s.png" % name)
                self.assertEqual(self.assert_png("World/Masks/%s.png" % name), picture, name)
                sizes.append(picture)
            self.assertEqual(sorted(tiles["Tile Map"], key=int), [str(row) for row in range(ROWS)])
            for row, cells in tiles["Tile Map"].items():
                with self.subTest(room=coordinates, row=row):
                    self.assertEqual(len(cells), 3 * COLUMNS)
                    for column in range(COLUMNS):
                        tileset, tile_x, tile_y = cells[3 * column:3 * column + 3]
                        if tileset in "012":
                            width, height = sizes[int(tileset)]
                            self.assertLessEqual(TILE * (int(tile_x) + 1), width)
                            self.assertLessEqual(TILE * (int(tile_y) + 1), height)

    def test_the_player_starts_in_an_empty_cell_on_a_solid_floor(self):
        save = self.default_save()["General"]
        self.assertEqual(save["Default Character"], "Quobb")
        room = self.rooms()[(int(save["X Room"]), int(save["Y Room"]))]
        tiles = self.room_ini(room, " Tiles")
        x, y = int(save["X Position"]), int(save["Y Position"])
        cell = tiles["Tile Map"][str(y)][3 * x:3 * x + 3]
        self.assertNotIn(cell[0], "012", "the player starts inside a tile")
        below = tiles["Tile Map"][str(y + 1)][3 * x:3 * x + 3]
        self.assertIn(below[0], "012", "nothing under the player")
        tileset = tiles["General"]["Tileset " + below[0]]
        self.assertTrue(self.mask_is_solid(tileset, int(below[1]), int(below[2])))

    def test_room_leaving_walks_into_the_neighbouring_room_and_round_the_ring(self):
        rooms = set(self.rooms())
        source = self.path("World/Global Script.py").read_text(encoding="latin-1")
        cases = [((0, 0), "Right", (1, 0)), ((1, 0), "Left", (0, 0)), ((1, 0), "Right", (0, 0)),
                 ((0, 0), "Left", (1, 0)), ((0, 0), "Top", (0, 0)), ((1, 0), "Bottom", (1, 0))]
        for start, side, expected in cases:
            with self.subTest(start=start, side=side):
                run = ScriptRun(rooms, *start)
                run.load(source, "Global Script")["room_leaving"](side)
                self.assertEqual((run.x, run.y), expected)

    def test_the_scripts_ask_only_for_controls_dialogs_and_achievements_the_world_has(self):
        rooms = self.rooms()
        global_script = self.path("World/Global Script.py").read_text(encoding="latin-1")
        scripts = [("Global Script", global_script, (0, 0))]
        scripts += [("room %d,%d" % key, room[" Script"].decode("latin-1"), key)
                    for key, room in rooms.items()]
        achievements = self.ini("World/Achievements/Achievements.ini")
        dialog = self.dialog()
        controls = self.settings()["Controls"]
        for name, source, where in scripts:
            run = ScriptRun(set(rooms), *where)
            handlers = run.load(source, name)
            for state in ("Startup", "Normal", "After Death"):
                if "room_loaded" in handlers:
                    handlers["room_loaded"](state)
            for function, args in run.calls:
                with self.subTest(script=name, call=function, args=args):
                    if function == "control_hint_show":
                        self.assertIn(args[0], controls)
                    elif function == "dialog_show":
                        self.assertIn(args[1] + " 0", dialog[args[0]])
                    elif function == "achievement_unlock":
                        self.assertIn(args[0], achievements)

    def test_room_objects_name_decorations_that_exist(self):
        decorations = self.ini("World/Objects/Objects.ini")
        for coordinates, room in self.rooms().items():
            for group, items in self.room_ini(room, " Objects").items():
                if group not in ("General", "Null Object"):
                    self.assertIn(items["Object"], decorations, "room %r, %s" % (coordinates, group))

    def test_room_sprites_have_a_kind_a_number_and_a_cell_inside_the_room(self):
        creatures = self.ini("World/Creatures.ini")
        for coordinates, room in self.rooms().items():
            for group, items in self.room_ini(room, " Sprites").items():
                if group in ("General", "Null Sprite"):
                    continue
                with self.subTest(room=coordinates, sprite=group):
                    kind, _, number = items["Sprite"].rpartition(" ")
                    self.assertTrue(kind)
                    float(number)
                    self.assertIn(int(items["X"]), range(COLUMNS))
                    self.assertIn(int(items["Y"]), range(ROWS))
                    if kind == "Walker":
                        self.assertIn(number, creatures["Walkers"])

    def test_robots_are_made_of_known_parts_and_stand_in_empty_cells(self):
        kinds = {"Main Sensor Type": SENSOR_TYPES, "Sub Sensor Type": SENSOR_TYPES, "Engine Type": ENGINE_TYPES,
                 "Arms Type": ARMS_TYPES}
        robots = 0
        for coordinates, room in self.rooms().items():
            tiles = self.room_ini(room, " Tiles")["Tile Map"]
            for group, items in self.room_ini(room, " Robots").items():
                if group in ("General", "Null Robot"):
                    continue
                robots += 1
                with self.subTest(room=coordinates, robot=group):
                    for key, known in kinds.items():
                        self.assertIn(items.get(key, ""), known, key)
                    x, y = int(items["X"]), int(items["Y"])
                    self.assertTrue(0 <= x < COLUMNS and 0 <= y < ROWS)
                    self.assertNotIn(tiles[str(y)][3 * x], "012", "the robot stands inside a tile")
        self.assertGreater(robots, 0)

    # The run itself.

    def test_two_runs_write_the_same_bytes(self):
        first, second = ({path.relative_to(root): path for path in root.rglob("*") if path.is_file()}
                         for root in self.roots)
        self.assertEqual(sorted(first), sorted(second))
        for name in first:
            self.assertEqual(first[name].read_bytes(), second[name].read_bytes(), str(name))


if __name__ == "__main__":
    unittest.main()
