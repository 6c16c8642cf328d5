"""The generated world, as the game's start-up and room loading read it: every file the start-up
reads exists and parses, the workspace archive holds whole rooms, the pictures, sounds and
scripts that the data files name exist and are valid, and two runs give the same bytes."""
import builtins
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
from imagebank.looks.player import SIDE as QUOBB_SIDE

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
# The sprite kinds whose objects the game builds (creatures still to come are left out).
BUILT_SPRITE_KINDS = (
    "Minimap", "Bouncy Ring", "Invisible Kill Sprite", "Lava", "Danger Sync Block", "Slime", "Orb", "Water", "Splash",
    "Tile Modifier", "Dancy Area", "Switch Block", "Red Switch", "Blue Switch", "Time Block", "Green Switch",
    "Green Switch Countdown", "Attack Block", "Shift Block", "Hide Block", "Grey Switch", "Bell", "Door", "Item",
    "Function", "Warp Symbol", "Dropper", "Conductor Block", "Checkpoint", "Save Point",
    "NPC", "Shape Shifter", "Walker", "Interact Walker")
# The creature kinds that find their settings in "Creatures.ini", and the group that names, for
# each sprite number, the settings group.
CREATURE_INDEX_GROUPS = {"Shape Shifter": "Shape Shifters", "Walker": "Walkers", "Interact Walker": "Interact Walkers",
                         "Flyer": "Flyers", "Popcorn": "Popcorn"}
# The creatures and scenery of the world, each with the settings group that configures it in
# "Creatures.ini" (None: it needs none).
SCENERY_KINDS = {"Flyer": "Flyers", "Popcorn": "Popcorn", "DODU DOZUV": None, "Firefly": None,
                 "Simple Animation": None}
# Kinds whose objects kill a player who touches them (droppers through their drops).
HAZARD_KINDS = ("Lava", "Slime", "Invisible Kill Sprite", "Danger Sync Block", "Dropper", "Attack Block",
                "Conductor Block")
ARMED = set(ARMS_TYPES) - {"", "Null Arms", "Magnet"}
# The journey that the play tests follow (see the docstring of tools/worldgen/world.py).
START_CELL = (3, 15)
CHECKPOINT_CELL, SAVE_POINT_CELL, PIT_COLUMNS, PIT_ROW = (6, 15), (10, 15), (15, 16), 16
# In the twilight a warp symbol counts under a player standing still when it lies 1 to 36 pixels
# below the player's position (its top-left corner) and at most 16 pixels across from it.
WARP_BELOW, WARP_ACROSS = (1, 36), 16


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


def highest_popcorn_jump(settings: dict) -> float:
    """How far a popcorn rises, in pixels, at its strongest jump: the jump's tick already adds one
    step of gravity; then each tick moves it by its speed (hundredths of a pixel) and gravity
    slows it, until it stops rising."""
    speed = max(float(part) for part in (settings["Jump Strength"] + "," + settings["Escape Jump Strength"]).split(","))
    gravity = float(settings["Gravity"])
    if gravity <= 0 < speed:
        raise AssertionError("a popcorn without gravity rises for ever")
    speed -= gravity
    rise = 0.0
    while speed > 0:
        rise += speed / 100
        speed -= gravity
    return rise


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
    of the archive, and every other function but Python's own records its call and returns None."""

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

    def recorded(self, function: str, result):
        """A function that records its call and gives the result the game gives without data."""
        def call(*args):
            self.calls.append((function, args))
            return result
        return call

    def load(self, source: str, name: str) -> dict:
        code = compile(python2_to_3(source, name), name, "exec")
        namespace = {function: self.recorder(function) for function in global_names(code)
                     if not hasattr(builtins, function)}
        namespace.update(room_x=lambda: self.x, room_y=lambda: self.y, room_set=self.room_set,
                         room_exists=lambda x, y: (int(x), int(y)) in self.rooms,
                         savegame_value=self.recorded("savegame_value", False),
                         sprite_item_pickup=self.recorded("sprite_item_pickup", True),
                         twilight_is_active=self.recorded("twilight_is_active", False))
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

    def entries(self, room: dict, suffix: str) -> list:
        """The robots, objects or sprites of a room: its groups but "General" and the "Null" one."""
        return [items for group, items in self.room_ini(room, suffix).items()
                if group != "General" and not group.startswith("Null ")]

    def sprites(self, room: dict) -> list:
        """The sprites of a room that the adventure keeps, each with its kind and number split."""
        kept = []
        for items in self.entries(room, " Sprites"):
            if items.get(self.adventure(), "1") in ("1", "1.0"):
                kind, _, number = items["Sprite"].rpartition(" ")
                kept.append(dict(items, kind=kind, number=float(number)))
        return kept

    def solid(self, room: dict, column: int, row: int) -> bool:
        """Whether the tile of the cell is solid in its tileset's mask."""
        tiles = self.room_ini(room, " Tiles")
        cell = tiles["Tile Map"][str(row)][3 * column:3 * column + 3]
        if cell[0] not in "012":
            return False
        return self.mask_is_solid(tiles["General"]["Tileset " + cell[0]], int(cell[1]), int(cell[2]))

    def ring(self) -> list:
        """The rooms in the order that walking out of right edges visits them from the start."""
        rooms = set(self.rooms())
        source = self.path("World/Global Script.py").read_text(encoding="latin-1")
        save = self.default_save()["General"]
        run = ScriptRun(rooms, int(save["X Room"]), int(save["Y Room"]))
        leaving = run.load(source, "Global Script")["room_leaving"]
        visited = [(run.x, run.y)]
        for _ in range(len(rooms)):
            leaving("Right")
            visited.append((run.x, run.y))
        return visited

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

    def test_the_adventure_plays_in_a_save_slot_that_the_minimaps_show(self):
        # The game saves to "AUTHOR - TITLE, <adventure>.ini" and finds its slots, and draws the
        # minimaps of sprite numbers 0, 1 and 2, by the names Red, Green and Blue.
        slots = ("Red", "Green", "Blue")
        self.assertIn(self.adventure(), slots)
        minimaps = [items["Sprite"] for room in self.rooms().values()
                    for items in self.room_ini(room, " Sprites").values() if items.get("Sprite", "").startswith("Minimap ")]
        self.assertTrue(minimaps)
        for sprite in minimaps:
            self.assertEqual(sprite, "Minimap %d" % slots.index(self.adventure()))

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

    def test_a_line_with_a_picture_has_no_text_where_the_picture_stands(self):
        # The game puts a line's picture beside the portrait, where the line's text starts.
        pictured = 0
        for group, items in self.dialog().items():
            for key in (k for k in items if k.endswith(" Image")):
                with self.subTest(group=group, key=key):
                    line = items.get(key[:-len(" Image")], "")
                    self.assertEqual(line[line.find(")") + 1:], "")
                    pictured += 1
        self.assertGreaterEqual(pictured, 2)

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
        columns = sorted(x for x, y in rooms if y == 0)
        first, last = columns[0], columns[-1]
        source = self.path("World/Global Script.py").read_text(encoding="latin-1")
        cases = [((0, 0), "Right", (1, 0)), ((1, 0), "Left", (0, 0)), ((last, 0), "Right", (first, 0)),
                 ((first, 0), "Left", (last, 0)), ((0, 0), "Top", (0, 0)), ((1, 0), "Bottom", (1, 0))]
        for start, side, expected in cases:
            with self.subTest(start=start, side=side):
                run = ScriptRun(rooms, *start)
                run.load(source, "Global Script")["room_leaving"](side)
                self.assertEqual((run.x, run.y), expected)

    def test_the_rooms_form_a_ring_of_at_least_four_walked_from_the_start(self):
        visited = self.ring()
        self.assertGreaterEqual(len(self.rooms()), 4)
        self.assertEqual(visited[0], visited[-1], "the ring does not lead back to the start")
        self.assertEqual(sorted(visited[:-1]), sorted(self.rooms()), "a room lies off the ring")

    def test_the_map_settings_open_each_room_towards_its_neighbours_on_the_ring(self):
        rooms = self.rooms()
        for (x, y), room in rooms.items():
            with self.subTest(room=(x, y)):
                settings = self.room_ini(room, " Settings")["General"]
                self.assertGreaterEqual(int(settings["Room Type"]), 1)
                self.assertEqual(settings["Room Type %s Availability" % self.adventure()], "1")
                for side, dx in (("Left", -1), ("Right", 1)):
                    self.assertEqual(settings["Delimit " + side], "0" if (x + dx, y) in rooms else "1", side)
                for side in ("Top", "Bottom", "Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"):
                    self.assertEqual(settings["Delimit " + side], "1", side)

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

    def test_every_trigger_read_with_select_and_every_checkpoint_stands_in_front_of_a_picture(self):
        # A function of number 4 or more is used with Select, and a checkpoint is where a fall
        # brings the player back, but the game draws nothing for either: a decoration in the
        # middle of its cell, whose bottom is the cell's, shows where it is.
        decorations = self.ini("World/Objects/Objects.ini")
        triggers = 0
        for coordinates, room in self.rooms().items():
            placed = [items for items in self.entries(room, " Objects")]
            for sprite in self.sprites(room):
                if sprite["kind"] != "Checkpoint" and (sprite["kind"] != "Function" or sprite["number"] < 4):
                    continue
                triggers += 1
                x, bottom = int(sprite["X"]) * 32 + 16, (int(sprite["Y"]) + 1) * 32
                with self.subTest(room=coordinates, trigger=sprite.get("Identifier")):
                    here = [items for items in placed if float(items["X"]) == x]
                    self.assertEqual(len(here), 1)
                    name = decorations[here[0]["Object"]]["Image"]
                    _, height = self.assert_png("World/Objects/%s.png" % name)
                    self.assertEqual(float(here[0]["Y"]) + height // 2, bottom)
        self.assertEqual(triggers, 3)

    def test_the_switchworks_gate_is_a_door_under_each_column_of_a_wall_up_to_the_rooms_top(self):
        # A wall that a climber could go over, or that held it under an overhang, would not gate.
        room = self.rooms()[(2, 0)]
        doors = sorted(int(sprite["X"]) for sprite in self.sprites(room) if sprite["kind"] == "Door")
        self.assertEqual(len(doors), 2)
        self.assertEqual(doors[1], doors[0] + 1, "the doors stand side by side")
        for column in doors:
            with self.subTest(column=column):
                self.assertTrue(all(self.solid(room, column, row) for row in range(15)), "a gap in the wall")
                self.assertFalse(self.solid(room, column, 15), "no way under the wall")
                self.assertFalse(self.solid(room, column, 16), "no slot to sink into")
                self.assertTrue(self.solid(room, column, 17))
        for column in (doors[0] - 1, doors[1] + 1):
            with self.subTest(beside=column):
                self.assertTrue(self.solid(room, column, 16), "no floor beside the gate")
                self.assertFalse(any(self.solid(room, column, row) for row in range(13, 16)))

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
                    if kind in CREATURE_INDEX_GROUPS:
                        settings_group = creatures[CREATURE_INDEX_GROUPS[kind]].get(number)
                        self.assertIn(settings_group, creatures, "the creature's settings group")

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

    # The tour: every kind the game builds, and the journey of the play tests.

    def test_every_built_sprite_kind_is_somewhere_in_the_world(self):
        found = {}
        for coordinates, room in self.rooms().items():
            for sprite in self.sprites(room):
                found.setdefault(sprite["kind"], set()).add(sprite["number"])
        for kind in BUILT_SPRITE_KINDS:
            with self.subTest(kind=kind):
                self.assertIn(kind, found)
        self.assertEqual(found["Tile Modifier"], {0, 1, 2}, "every mode of the tile modifier")
        self.assertTrue(any(number <= 3 for number in found["Function"]), "a plain function")
        self.assertTrue(any(number >= 4 for number in found["Function"]), "a trigger function")
        self.assertIn(0, found["Warp Symbol"], "only number 0 makes a warp symbol")

    def test_every_creature_and_scenery_kind_is_in_the_world_with_its_settings(self):
        creatures = self.ini("World/Creatures.ini")
        found = {}
        for coordinates, room in self.rooms().items():
            for sprite in self.sprites(room):
                found.setdefault(sprite["kind"], []).append(sprite)
        for kind, index_group in SCENERY_KINDS.items():
            with self.subTest(kind=kind):
                self.assertIn(kind, found)
                for sprite in found[kind] if index_group else []:
                    settings = creatures[index_group][str(int(sprite["number"]))]
                    self.assertIn(settings, creatures)
        self.assertGreaterEqual(len(found["DODU DOZUV"]), 2, "knites strike each other")

    def test_the_glade_holds_decorations_that_follow_the_music_wrap_and_follow_the_player(self):
        decorations = self.ini("World/Objects/Objects.ini")
        music = self.ini("World/Music/Music.ini")
        room = self.rooms()[(5, 0)]
        source = music[self.room_ini(room, " Settings")["General"]["Sync Source"]]
        placed = [group for name, group in self.room_ini(room, " Objects").items()
                  if name not in ("General", "Null Object")]
        synced = [decorations[group["Object"]] for group in placed
                  if decorations[group["Object"]].get("Sync Routing", "Null Routing") != "Null Routing"]
        self.assertTrue(synced, "no decoration follows the music")
        for definition in synced:
            self.assertLessEqual(set(source[definition["Sync Track"]]), set("X-"))
            self.assertIn("X", source[definition["Sync Track"]])
        drifting = [group for group in placed if float(decorations[group["Object"]].get("Movement Speed Min", 0)) > 0]
        self.assertTrue(drifting, "no decoration drifts round the screen")
        self.assertTrue([group for group in placed if group.get("Follow Player") == "1"],
                        "no decoration follows the player")

    def test_every_popcorn_lives_in_a_pen_that_its_highest_jump_cannot_leave(self):
        # The popcorn jumps to a random side, or away from a wall beside it, so only a floor that
        # runs from wall to wall, and walls higher than its strongest jump, keep it in its room.
        creatures = self.ini("World/Creatures.ini")
        popcorn = [(coordinates, room, sprite) for coordinates, room in self.rooms().items()
                   for sprite in self.sprites(room) if sprite["kind"] == "Popcorn"]
        self.assertTrue(popcorn)
        for coordinates, room, sprite in popcorn:
            with self.subTest(room=coordinates, popcorn=sprite.get("Identifier")):
                settings = creatures[creatures["Popcorn"][str(int(sprite["number"]))]]
                rise = highest_popcorn_jump(settings)
                column, row = int(sprite["X"]), int(sprite["Y"])
                walls = []
                for step in (-1, 1):
                    wall = column
                    while 0 <= wall + step < COLUMNS and not self.solid(room, wall + step, row):
                        wall += step
                        self.assertTrue(self.solid(room, wall, row + 1), "a gap in the floor at column %d" % wall)
                    wall += step
                    self.assertTrue(0 <= wall < COLUMNS, "no wall on that side")
                    walls.append(wall)
                for wall in walls:
                    for above in range(-(-int(rise) // CELL)):
                        self.assertTrue(self.solid(room, wall, row - above),
                                        "the wall at column %d is lower than a jump of %d pixels" % (wall, rise))

    def test_every_kind_of_robot_part_is_somewhere_in_the_world(self):
        used = {"Sensor": set(), "Engine": set(), "Arms": set()}
        for room in self.rooms().values():
            identities = []
            for robot in self.entries(room, " Robots"):
                used["Sensor"] |= {robot["Main Sensor Type"], robot["Sub Sensor Type"]}
                used["Engine"].add(robot["Engine Type"])
                used["Arms"].add(robot["Arms Type"])
                identities.append(robot["Robot ID"])
            self.assertEqual(len(identities), len(set(identities)), "two robots of a room share an id")
        for part, kinds in (("Sensor", SENSOR_TYPES), ("Engine", ENGINE_TYPES), ("Arms", ARMS_TYPES)):
            with self.subTest(part=part):
                self.assertEqual(used[part], set(kinds) - {""})

    def test_the_start_room_lets_the_player_walk_right_to_the_edge_unharmed(self):
        save = self.default_save()["General"]
        self.assertEqual((int(save["X Position"]), int(save["Y Position"])), START_CELL)
        self.assertEqual((save["X Room"], save["Y Room"], save["Direction"]), ("0", "0", "1"))
        room = self.rooms()[(0, 0)]
        x, y = START_CELL
        for column in range(x, COLUMNS):
            with self.subTest(column=column):
                self.assertTrue(self.solid(room, column, y + 1), "a gap in the floor")
                for row in range(y - 2, y + 1):
                    self.assertFalse(self.solid(room, column, row), "a wall in the way at row %d" % row)
        for sprite in self.sprites(room):
            self.assertNotIn(sprite["kind"], HAZARD_KINDS + ("Door", "Switch Block", "Time Block"))
        for robot in self.entries(room, " Robots"):
            self.assertNotIn(robot["Arms Type"], ARMED)

    def test_the_clearing_has_a_checkpoint_then_a_save_point_then_a_deadly_pit_on_the_floor(self):
        room = self.rooms()[(1, 0)]
        cells = {}
        for sprite in self.sprites(room):
            cells.setdefault(sprite["kind"], []).append((int(sprite["X"]), int(sprite["Y"])))
        self.assertEqual(cells["Checkpoint"], [CHECKPOINT_CELL])
        self.assertEqual(cells["Save Point"], [SAVE_POINT_CELL])
        pit = [(column, PIT_ROW) for column in PIT_COLUMNS]
        deadly = [cell for kind in ("Lava", "Invisible Kill Sprite") for cell in cells.get(kind, [])]
        self.assertTrue(deadly and all(cell in pit for cell in deadly), deadly)
        self.assertLess(CHECKPOINT_CELL[0], SAVE_POINT_CELL[0])
        self.assertLess(SAVE_POINT_CELL[0], min(PIT_COLUMNS))
        # Walking from the left edge reaches the pit; beyond it the floor runs to the right edge.
        for column in range(COLUMNS):
            with self.subTest(column=column):
                self.assertEqual(self.solid(room, column, PIT_ROW), column not in PIT_COLUMNS)
                self.assertTrue(self.solid(room, column, 17))
                for row in (13, 14, 15):
                    self.assertFalse(self.solid(room, column, row))
        # No other hazard lies on the floor path before the pit.
        for kind in HAZARD_KINDS:
            for column, row in cells.get(kind, []):
                self.assertFalse(row >= 13 and column < min(PIT_COLUMNS), "%s at %d,%d" % (kind, column, row))

    def test_a_warp_symbol_lies_under_a_player_standing_on_it_whose_way_out_sets_the_player_there(self):
        global_script = self.path("World/Global Script.py").read_text(encoding="latin-1")
        found = False
        for coordinates, room in self.rooms().items():
            for sprite in self.sprites(room):
                if sprite["kind"] != "Warp Symbol" or sprite["number"] != 0:
                    continue
                found = True
                column, row = int(sprite["X"]), int(sprite["Y"])
                with self.subTest(room=coordinates, cell=(column, row)):
                    # The player stands in the empty cell above the symbol's column's floor.
                    standing = [r for r in (row - 1, row) if not self.solid(room, column, r)
                                and self.solid(room, column, r + 1)]
                    self.assertTrue(standing, "no floor to stand on at the symbol")
                    player_x = CELL * column + CELL // 2 - QUOBB_SIDE // 2
                    player_y = CELL * (standing[0] + 1) - QUOBB_SIDE
                    symbol_x, symbol_y = CELL * column + CELL // 2, CELL * row + CELL // 2
                    self.assertLessEqual(abs(symbol_x - player_x), WARP_ACROSS)
                    self.assertGreaterEqual(symbol_y - player_y, WARP_BELOW[0])
                    self.assertLessEqual(symbol_y - player_y, WARP_BELOW[1])
                    # The way out that the room's script opens leaves the dusk on the symbol.
                    run = ScriptRun(set(self.rooms()), *coordinates)
                    handlers = [run.load(global_script, "Global Script"),
                                run.load(room[" Script"].decode("latin-1"), "room %d,%d" % coordinates)]
                    for handler in handlers:
                        if "sprite_warpsymbol_activated" in handler:
                            handler["sprite_warpsymbol_activated"]()
                    for function, args in list(run.calls):
                        if function == "dialog_show" and callable(args[2]):
                            args[2](args[0], args[1], [])
                    keys = {args[1]: args[2] for function, args in run.calls if function == "savegame_set_key"}
                    self.assertIn(("game_trigger_death", ("Exit Twilight", 0)), run.calls)
                    self.assertEqual((int(keys["X Position"]), int(keys["Y Position"])), (column, standing[0]))
                    self.assertEqual((int(keys["X Room"]), int(keys["Y Room"])), coordinates)
        self.assertTrue(found, "no warp symbol")

    def test_no_wall_runs_up_into_an_overhang(self):
        # A player climbing a wall holds on to it while Up and the key towards it are held: under
        # an overhang it would hang there.
        corners = []
        for coordinates, room in self.rooms().items():
            solid = {(column, row) for row in range(ROWS) for column in range(COLUMNS)
                     if self.solid(room, column, row)}
            corners += [(coordinates, (column, row)) for row in range(1, ROWS) for column in range(COLUMNS)
                        if (column, row) not in solid and (column, row - 1) in solid
                        and ((column - 1, row) in solid or (column + 1, row) in solid)]
        self.assertEqual(corners, [], "empty cells under an overhang beside a wall")

    def test_the_start_save_opens_the_inventory_the_quick_map_and_the_transform(self):
        save = self.default_save()
        self.assertEqual(save["Powers"]["Inventory"], "1")
        self.assertEqual(save["Powers"]["Character Transform"], "1")
        inventory = self.ini("World/Items/Inventory (%s).ini" % self.adventure())
        maps = [item for item, count in save["Inventory"].items()
                if int(count) >= 1 and inventory.get(item, {}).get("On Use") == "Map"]
        self.assertTrue(maps, "no map item to open the quick map with")
        for target in save.get("Targets", {}).values():
            column, row, _, group, key = target.split(",")
            self.assertIn((int(column), int(row)), self.rooms())
            self.assertIn(key + " 0", self.dialog()[group])

    def test_every_inventory_item_has_a_cell_and_pictures_and_every_item_sprite_is_one(self):
        inventory = self.ini("World/Items/Inventory (%s).ini" % self.adventure())
        rows = inventory["General"]
        codes = [rows[str(row)][7 * column:7 * column + 6] for row in range(6) for column in range(17)]
        items = {group: items for group, items in inventory.items() if group != "General"}
        for name, item in items.items():
            with self.subTest(item=name):
                self.assertEqual(codes.count(item["Inventory Position"]), 1)
                self.assert_png("World/Items/Items in Inventory/%s.png" % name)
        for coordinates, room in self.rooms().items():
            for sprite in self.sprites(room):
                if sprite["kind"] == "Item":
                    with self.subTest(room=coordinates, item=sprite["Identifier"]):
                        self.assertIn(sprite["Identifier"], items)
                        self.assert_png("World/Items/Items in Level/%s.png" % sprite["Identifier"])

    def test_sync_blocks_and_sensors_follow_patterns_of_the_rooms_music(self):
        music = self.ini("World/Music/Music.ini")
        for coordinates, room in self.rooms().items():
            source = music[self.room_ini(room, " Settings")["General"]["Sync Source"]]
            keys = [sprite["Identifier"] for sprite in self.sprites(room) if sprite["kind"] == "Danger Sync Block"]
            for robot in self.entries(room, " Robots"):
                for which in ("Main Sensor", "Sub Sensor"):
                    if robot[which + " Type"] == "Sync":
                        keys.append(robot[which + " Value A"])
            for key in keys:
                with self.subTest(room=coordinates, pattern=key):
                    self.assertTrue(source[key])
                    self.assertLessEqual(set(source[key]), set("X-"))

    def test_the_sprites_that_call_the_scripts_have_handlers_that_act_on_things_that_exist(self):
        hooks = {"Grey Switch": ("sprite_greyswitch_pressed", 0), "Item": ("sprite_item_touched", None),
                 "Warp Symbol": ("sprite_warpsymbol_activated", None)}
        global_script = self.path("World/Global Script.py").read_text(encoding="latin-1")
        dialog = self.dialog()
        inventory = self.ini("World/Items/Inventory (%s).ini" % self.adventure())
        for coordinates, room in self.rooms().items():
            sprites = self.sprites(room)
            identifiers = {sprite.get("Identifier") for sprite in sprites}
            for sprite in sprites:
                kind, identifier = sprite["kind"], sprite.get("Identifier")
                if kind == "Function":
                    hook = ("function_enter", None) if sprite["number"] <= 3 else ("function_keypress", None)
                else:
                    hook = hooks.get(kind)
                if not hook:
                    continue
                name, extra = hook
                with self.subTest(room=coordinates, sprite=identifier, hook=name):
                    run = ScriptRun(set(self.rooms()), *coordinates)
                    handlers = [run.load(global_script, "Global Script"),
                                run.load(room[" Script"].decode("latin-1"), "room %d,%d" % coordinates)]
                    found = [handler[name] for handler in handlers if name in handler]
                    self.assertTrue(found, "nothing handles %s" % name)
                    arguments = () if kind == "Warp Symbol" else (identifier,) + (() if extra is None else (extra,))
                    for handler in found:
                        handler(*arguments)
                    self.assertTrue(run.calls, "the handler does nothing")
                    for function, args in run.calls:
                        if function == "dialog_show":
                            self.assertIn(args[1] + " 0", dialog[args[0]])
                        elif function in ("sprite_door_open", "sprite_bell_ring", "sprite_greyswitch_set_state"):
                            self.assertIn(args[0], identifiers)
                        elif function in ("sprite_item_pickup", "sprite_item_load_image"):
                            self.assertIn(args[0], inventory)

    # The run itself.

    def test_two_runs_write_the_same_bytes(self):
        first, second = ({path.relative_to(root): path for path in root.rglob("*") if path.is_file()}
                         for root in self.roots)
        self.assertEqual(sorted(first), sorted(second))
        for name in first:
            self.assertEqual(first[name].read_bytes(), second[name].read_bytes(), str(name))


if __name__ == "__main__":
    unittest.main()
