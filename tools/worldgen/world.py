"""Little Hollowmere, the project's own small world: two rooms side by side, a meadow where the
game starts and a clearing with a hermit, joined in a ring. This module holds the world's
description and assembles every file; the other modules draw, synthesise and encode.

To grow the world, add rooms to `rooms()` (with their scripts, robots, objects and sprites),
tilesets and other pictures to `pictures` and `add_pictures`, and sounds to the tables of
`sounds`."""
from __future__ import annotations

from pathlib import Path

from imagebank.manifest import locked_manifest

from . import dialogs, pictures, scripts
from .files import WorldFiles
from .ini import ini_text, numbered
from .keyboard import add_keyboard, control_settings
from .room_sprites import add_sprites
from .robots import place_robots
from .rooms import Room, TileMap, archive_bytes
from .sounds import add_sounds, room_music

REPOSITORY = Path(__file__).resolve().parents[2]
SHADERS = REPOSITORY / "game" / "data" / "shaders"
FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")     # package fonts-dejavu-core

PLATFORM = "Tarnok Windows"
TITLE = "Little Hollowmere"
AUTHOR = "Tarnok Project"
ADVENTURE = "Main"
GAME_MODE = "Game"
ACHIEVEMENT_SYSTEM = "Internal"


def packed(red: int, green: int, blue: int) -> int:
    """A colour as the game packs it into one number, red in the low byte."""
    return red | green << 8 | blue << 16


ACHIEVEMENTS = {"First Steps": ("The First Steps", "1", (86, 140, 196)),
                "Far Side": ("The Far Side", "<right>", (196, 132, 70))}

# A speech box is tinted by mixing its colours: its red becomes "Color 0", its green "Color 1" and
# its blue "Color 2".
CHARACTERS = {
    "Quobb": {"Name": "Quobb", "Image": "Quobb", "Direction": "Player", "Position": "Player Relative",
              "X Position": 0, "Y Position": -4, "Box Style": 0,
              "Color 0": packed(255, 0, 0), "Color 1": packed(0, 255, 0), "Color 2": packed(0, 0, 255)},
    "Hermit": {"Name": "The Hermit", "Image": "Hermit", "Direction": "Left", "Position": "Absolute",
               "X Position": 21, "Y Position": 11, "Box Style": 0, "Disable Flip": 1,
               "Color 0": packed(200, 0, 0), "Color 1": packed(0, 255, 0), "Color 2": packed(0, 0, 220)},
}

DIALOG_FILES = {"Hermit": {"Hermit": {
    "Greeting 0": "(Hermit)Well now, a visitor. Few find their way into the hollow.",
    "Greeting 1": "(Hermit)The path runs east, and east again brings you home.",
    "Greeting 1 Image": "Signpost",
    "Greeting 2": "(Quobb)Home again? Then I shall never be lost!",
    **dialogs.RIDDLE,
}}}

DECORATIONS = {"Fern": {"Image": "Fern", "Scale Min": 90, "Scale Max": 110, "Layer": 3,
                        "Oscillator A Frequency Min": 1, "Oscillator A Frequency Max": 2,
                        "Oscillator A Amount Min": 2, "Oscillator A Amount Max": 4,
                        "Oscillator A Routing": "Rotation", "Sync Routing": "Null Routing"}}

CREATURES = {"Walkers": {"0": "Beetle"},
             "Beetle": {"Gravity": 0.4, "Fall Limit": 8, "Walk Speed": 1, "Jump Strength": 0,
                        "Minimum Scale": 0.8, "Direction Change Interval": "60,180",
                        "Stop Interval": "30,90", "Walk Interval": "60,120", "Jump Interval": "0,0"}}

# Where a new game starts: a cell of the start room, just above its floor.
START = {"X Room": 0, "Y Room": 0, "X Position": 3, "Y Position": 15, "Direction": 1}
FLOOR_ROWS = (16, 17)


def delimits(open_sides: set) -> dict:
    """The room's borders on the world map: 1 on every side and corner but the open ones."""
    sides = ("Top", "Top-Right", "Right", "Bottom-Right", "Bottom", "Bottom-Left", "Left", "Top-Left")
    return {"Delimit " + side: 0 if side in open_sides else 1 for side in sides}


def room_settings(room_type: int, top: tuple, bottom: tuple, ambiance: str, open_sides: set) -> dict:
    return {ADVENTURE: 1, "Room Type": room_type, "Room Type %s Availability" % ADVENTURE: 1,
            "Room Type Lock": 0, "Gradient Top": packed(*top), "Gradient Bottom": packed(*bottom),
            **delimits(open_sides), **room_music(ambiance)}


def floor(tileset: int, surface: list, ground: list) -> TileMap:
    tiles = TileMap()
    tiles.fill_row(FLOOR_ROWS[0], tileset, surface)
    tiles.fill_row(FLOOR_ROWS[1], tileset, ground)
    return tiles


def rooms() -> list:
    tilesets = ["Meadow", "Stone", "Moss"]
    meadow = Room(0, 0, scripts.MEADOW_SCRIPT,
                  room_settings(1, (70, 120, 178), (182, 214, 226), "Meadow", {"Right"}),
                  tilesets, floor(0, [(0, 0), (0, 0), (1, 0), (0, 0)], [(0, 1), (1, 1)]),
                  objects={"Object 0": {"Object": "Fern", "Object ID": 0, "X": 200, "Y": 492}})
    clearing = Room(1, 0, scripts.CLEARING_SCRIPT,
                    room_settings(2, (52, 70, 112), (150, 168, 196), "Clearing", {"Left"}),
                    tilesets, floor(1, [(0, 0)], [(1, 0)]))
    add_sprites([meadow, clearing])
    return place_robots([meadow, clearing])


def add_pictures(files):
    """The pictures below "World", each listed in "Cache.ini" so that they load before play."""
    made = {}
    for tileset in pictures.tilesets():
        made["Tilesets/" + tileset.name] = tileset.picture
        made["Masks/" + tileset.name] = tileset.mask
    made["Characters/Quobb"] = pictures.quobb_portrait()
    made["Characters/Hermit"] = pictures.hermit_portrait()
    made["Objects/Fern"] = pictures.fern()
    for name, (_, label, colour) in ACHIEVEMENTS.items():
        made["Achievements/" + name] = pictures.badge(label, colour)
    made["Dialog/Signpost"] = pictures.signpost()
    made["Dialog/Vista"] = dialogs.vista()
    made["Items/Inventory (%s)" % ADVENTURE] = pictures.inventory_background()
    for name, canvas in made.items():
        files.add("World/%s.png" % name, canvas.png())
    files.add("World/Cache.ini", ini_text({"Images": numbered("", list(made))}))


def add_configuration(files):
    files.add("Game.ini", ini_text({
        "General": {"Portable Mode": 1, "Achievement System": ACHIEVEMENT_SYSTEM},
        "Application Data Paths": {PLATFORM: "Tarnok\\" + TITLE},
    }))
    files.add("Data/Default Settings/%s.ini" % PLATFORM, ini_text({
        "General": {"Window Mode": "Windowed", "Edge Lines": "Enabled", "Graphics": "High Quality",
                    "Tutorial": "Enabled"},
        "Controls": control_settings(),
        "Sound": {"Sound Volume": 80, "Music Volume": 70, "Ambiance Volume": 60, "Out of Focus Volume": 20},
    }))
    if not FONT.is_file():
        raise FileNotFoundError("%s is missing: install fonts-dejavu-core" % FONT)
    files.add("Data/Ubuntu-Mono Regular.ttf", FONT.read_bytes())
    if SHADERS.is_dir():
        for shader in sorted(SHADERS.iterdir()):
            if shader.is_file():
                files.add("Data/Shaders/" + shader.name, shader.read_bytes())
    add_keyboard(files, PLATFORM)


def add_world_data(files):
    files.add("World/World.ini", ini_text({"General": {
        "Title": TITLE, "Author": AUTHOR, "Default Game Mode": GAME_MODE, "Return Game Mode": GAME_MODE,
        "Default Adventure": ADVENTURE}}))
    files.add("World/Achievements/Achievements.ini", ini_text({
        "General": {ACHIEVEMENT_SYSTEM + " Title": TITLE, ACHIEVEMENT_SYSTEM + " Prefix": "Achievement:"},
        **{name: {"Name": title} for name, (title, _, _) in ACHIEVEMENTS.items()}}))
    files.add("World/Characters/Characters.ini", ini_text(CHARACTERS))
    files.add("World/Creatures.ini", ini_text(CREATURES))
    files.add("World/Objects/Objects.ini", ini_text(DECORATIONS))
    files.add("World/Dialog/Dialog.ini", ini_text({"Files": numbered("File ", list(DIALOG_FILES))}))
    for name, groups in DIALOG_FILES.items():
        files.add("World/Dialog/%s.ini" % name, ini_text(groups))
    files.add("World/Items/Inventory (%s).ini" % ADVENTURE, ini_text({"General": {
        "Background X Offset": 0, "Background Y Offset": 0}}))
    files.add("World/Default Saves/%s.ini" % ADVENTURE, ini_text({
        "General": {**START, "Default Character": "Quobb", "Player Color": packed(255, 255, 255),
                    "Outfit": 0, "Switch Block Status": 0, "Play Time": 0},
        "Powers": {"Character Transform": 1}}))
    files.add("World/Global Script.py", scripts.GLOBAL_SCRIPT.encode("latin-1"))
    entries = [entry for room in rooms() for entry in room.entries()]
    files.add("World/World.bin", archive_bytes(entries))
    files.add("World/Sprites.dat", locked_manifest().bank_bytes())


def build() -> WorldFiles:
    files = WorldFiles()
    add_configuration(files)
    add_world_data(files)
    add_pictures(files)
    add_sounds(files)
    return files
