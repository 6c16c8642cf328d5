"""Little Hollowmere, the project's own small world: a tour of what the game builds, six rooms
in a row that form a ring (walking out of the last room's right edge leads into the first). This
module holds the world's description and assembles every file; the other modules draw,
synthesise and encode.

The rooms (x,y, name): 0,0 the meadow, 1,0 the hermit's clearing, 2,0 the switchworks, 3,0 the
cascade, 4,0 the robot yard, 5,0 the glade. Their floor is rows 16 and 17; a player standing on it is in row 15.
Cells are (column, row) of the 31 x 18 grid. The journey on foot, which the play tests follow:

1. Room 0,0: a new game starts at (3,15), facing right, and wins the achievement "The First
   Steps". Holding Right walks along row 15 with nothing deadly and nothing that stops the player
   up to the right edge (column 30), into 1,0. On the way: a plain function at column 10 (the
   jump hint), reeds swaying at column 12, a bouncy ring at (14,14) and an orb at (20,14) above
   the path (a jump reaches them, walking does not).
2. Room 1,0: the hermit's dialog opens when the room first loads (Select closes it). Walking on
   from the left edge: the checkpoint at (6,15) (an invisible zone, marked by a flag that stands
   behind it) becomes the respawn place, then the save point at (10,15) (Select while standing on
   it writes the save slot, and the save point becomes the respawn place), then the pit of lava
   at columns 15 and 16 of row 16 (an invisible kill sprite
   at (15,16) and lava at (15,16) and (16,16)): holding Right without jumping kills the player,
   and the room loads again with the player at the respawn place (the checkpoint, or the save
   point once used). A jump from
   column 13 or 14 clears the pit; the floor then runs flat to the right edge, into 2,0, with
   the item "Acorn" at (24,15) on the way (it goes into the inventory).
3. Room 2,0: the sign at (2,15) (a picture behind a trigger function: Select reads it, and the
   tutorial shows the Select key over the player there) says how the lever, the gate and the
   switches work. The lever (grey switch) at (5,15) is thrown by walking onto it, as every switch
   is (Select does nothing there), and opens the gate, two doors at (9,16) and (10,16) under a
   stone wall that runs up to the room's top: it stops a walking player at column 8 until it has
   sunk (about 75 ticks), and a player who climbs the wall goes out of the room's top and comes
   back in at the bottom before the gate, on the floor at column 8. The gate leaves a slot one
   cell deep at columns 9 and 10 of row 16 to climb out of (from then on the tutorial shows the Up
   key while the player stands against a wall). A step one cell high runs from column 14 to 19
   (jump onto it), with the blue switch at (16,14) on it; the red switch at (23,15) and the green
   switch at (27,15) are on the floor; the keeper, an NPC at (25,15), stands on the floor, faces
   the player and greets it (plays its opening again) whenever it comes back from farther than
   130 pixels; exit by the right edge into 3,0.
4. Room 3,0: the water basin at columns 6 to 10 of row 16 is one cell deep, its water surface at
   the middle of the row, with a splash at (8,16): the player wades in and jumps out at column 10
   (the tutorial shows the Up key at its wall). Harmless drips fall from (14,8); the dusk stone
   (a picture behind a trigger function, Select) is at (16,15) and the warp
   symbol in the floor at (18,16), under a player standing in column 18; the item "Shell" at
   (28,15). A walker, the wader, patrols the basin from (8,16), turned by its walls. The greeter,
   an interact walker at (22,15), walks up to the player and stops beside it; the watcher, a shape
   shifter at (26,15), changes shape while the player is within 200 pixels and shoots at it (its
   shots carry no cause of death: the player knocks them back). Select at the dusk stone calls a
   twilight of 20 seconds; standing still on the warp symbol for four seconds opens the way out of
   it: Quobb leaves the dusk in a burst of light and stands on the symbol again (and comes back
   there after a fall in the cascade). Exit by the right edge into 4,0.
5. Room 4,0: the item "Feather" at (6,15); a stone wall three cells high at column 12 (rows 13
   to 15): jump at it and hold Up to climb (the tutorial shows the Up key while the player
   stands against it), then go on down the other side. Exit by the right edge into 5,0.
6. Room 5,0: a flat floor. The moth (a flyer) perches about (8,12) and flies up and away while
   the player is within 160 pixels of its perch. The popcorn lives at (20,12) in its pen over the
   path, a mossy ledge at row 13 from column 16 to 24 between two stones three cells high: it
   hops now and then, and pops up high whenever the player is within 120 pixels across and 100
   up or down (passing beneath it); a popcorn jumps to either side at random, or away from a
   stone it touches, so the ledge and the stones (higher than its highest jump) are what keep it
   in its room and off the player's path. Three knites (DODU DOZUV) swim
   through the whole room, fire their shots and strike each other (a struck knite stands still,
   reappears elsewhere and swims on); their shots pass through the player. Decorations: a fern
   that pulses with the music's "Beat" pattern, a leaf that drifts leftward and wraps round the
   screen, and a halo that follows the player. Its right edge leads back into 0,0, and walking
   out by it wins the achievement "The Far Side".

An achievement's banner and an item's pick-up notice share the bottom of the screen and stay
over room changes (400 and 300 ticks; walking covers a column in 8 ticks): the items lie far
enough from where the achievements are won that a player who walks either way round the ring
sees each alone.

Hazards off the path: slime and a lava dropper on the shelf of 3,0, danger sync blocks on its
left shelf, an attack block high in 4,0; armed robots stand high in 3,0 and 4,0 and fire only at
a player within 96 pixels of them.

To grow the world, add rooms to ROOMS (with their layout in `layouts`, scripts in `scripts`,
robots in `robots` and sprites in `room_sprites`), pictures to `pictures` and `add_pictures`,
and sounds to the tables of `sounds`."""
from __future__ import annotations

from pathlib import Path

from imagebank.manifest import locked_manifest

from . import dialogs, items, layouts, pictures, scripts
from .files import WorldFiles
from .ini import ini_text, numbered
from .keyboard import add_keyboard, control_settings
from .room_sprites import ADVENTURE, add_sprites
from .robots import place_robots
from .rooms import Room, archive_bytes
from .sounds import add_sounds, room_music

REPOSITORY = Path(__file__).resolve().parents[2]
SHADERS = REPOSITORY / "game" / "data" / "shaders"
FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")     # package fonts-dejavu-core

PLATFORM = "Tarnok Windows"
TITLE = "Little Hollowmere"
AUTHOR = "Tarnok Project"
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

# A line's picture stands where its text would: beside the portrait, vertically centred on the
# speech box. A line that shows a picture therefore has no text of its own (the speaker's name
# still shows above it).
DIALOG_FILES = {
    "Hermit": {"Hermit": {
        "Greeting 0": "(Hermit)Well now, a visitor. Few find their way into the hollow.",
        "Greeting 1": "(Hermit)The path runs east, and east again brings you home.",
        "Greeting 2": "(Hermit)",
        "Greeting 2 Image": "Signpost",
        "Greeting 3": "(Quobb)Home again? Then I shall never be lost!",
        **dialogs.RIDDLE,
    }},
    "Signs": {"Signs": {
        # The sign by the way into the switchworks, before its lever and its gate. A speech box
        # holds two lines of about 30 letters.
        "Switchworks 0": "(Quobb)THE LEVER OPENS THE GATE: step onto it.",
        "Switchworks 1": "(Quobb)Levers and switches work underfoot, not by Select.",
        "Switchworks 2": "(Quobb)The gate sinks into its slot. Wait, then climb out.",
        "Switchworks 3": "(Quobb)Red and blue switches swap the red and blue blocks.",
        "Switchworks 4": "(Quobb)A green switch turns the time blocks for a while.",
        "Dusk 0": "(Quobb)The light is going. Stand still on the warp symbol!",
        "Warp 0": "(Quobb)The way out of the dusk opens.",
    }},
}

DECORATIONS = {"Fern": {"Image": "Fern", "Scale Min": 90, "Scale Max": 110, "Layer": 3,
                        "Oscillator A Frequency Min": 1, "Oscillator A Frequency Max": 2,
                        "Oscillator A Amount Min": 2, "Oscillator A Amount Max": 4,
                        "Oscillator A Routing": "Rotation", "Sync Routing": "Null Routing"},
               "Big Fern": {"Image": "Fern", "Scale Min": 140, "Scale Max": 170, "Layer": 7,
                            "Oscillator A Frequency Min": 1, "Oscillator A Frequency Max": 1,
                            "Oscillator A Amount Min": 1, "Oscillator A Amount Max": 3,
                            "Oscillator A Routing": "Rotation", "Sync Routing": "Null Routing"},
               # Grows on every beat of the music's "Beat" pattern and shrinks back between beats.
               "Pulse Fern": {"Image": "Fern", "Scale Min": 100, "Scale Max": 100, "Layer": 3,
                              "Sync Routing": "Scale", "Sync Track": "Beat", "Sync Amount": 40,
                              "Sync Inertia": 60},
               # Drifts at 2 pixels per tick in the direction its room gives, round the screen.
               "Drifting Leaf": {"Image": "Fern", "Scale Min": 40, "Scale Max": 50, "Layer": 7,
                                 "Movement Speed Min": 2, "Movement Speed Max": 2,
                                 "Sync Routing": "Null Routing"},
               # The things that are read with Select where they stand, behind the player: the
               # switchworks' sign and the cascade's dusk stone.
               "Sign": {"Image": "Sign", "Scale Min": 100, "Scale Max": 100, "Layer": 3,
                        "Sync Routing": "Null Routing"},
               "Dusk Stone": {"Image": "Dusk Stone", "Scale Min": 100, "Scale Max": 100, "Layer": 3,
                              "Sync Routing": "Null Routing"},
               # The checkpoint itself is an invisible zone: its flag shows where it stands.
               "Checkpoint Flag": {"Image": "Checkpoint Flag", "Scale Min": 100, "Scale Max": 100, "Layer": 3,
                                   "Sync Routing": "Null Routing"},
               # Faint, behind the player; its room makes it follow the player.
               "Halo": {"Image": "Fern", "Scale Min": 60, "Scale Max": 60, "Layer": 3,
                        "Transparency Min": 160, "Transparency Max": 160, "Sync Routing": "Null Routing"}}

# Speeds and strengths of flyers and popcorn are in hundredths of a pixel per tick, distances in
# pixels, times in ticks.
CREATURES = {"Walkers": {"0": "Beetle", "1": "Wader"}, "Flyers": {"1": "Moth"}, "Popcorn": {"0": "Kernel"},
             "Moth": {"Minimum Scale": 0.9, "Movement Area at Rest": 12, "Movement Area at Action": 40,
                      "Time Between Movements": "20,40", "Action Fly Distance": 180, "Action Fly Angle": 70,
                      "Action Trigger Distance": 160, "Movement Speed": 60, "Player Relative Fly Angle": 0,
                      "Enable Flip": 1},
             # The glade's popcorn: it escapes from a player within 120 pixels across and 100 up
             # or down, which reaches the path beneath its pen; its highest jump rises 76 pixels.
             "Kernel": {"Minimum Scale": 0.9, "Jump Strength": "300,400", "X Jump Speed": "50,100",
                        "Escape Jump Strength": "700,800", "Escape X Jump Speed": "200,300",
                        "Gravity": 40, "Fall Limit": 800, "X Detection Distance": 240,
                        "Y Detection Distance": 200, "Jump Interval": "90,150"},
             "Beetle": {"Gravity": 0.4, "Fall Limit": 8, "Walk Speed": 1, "Jump Strength": 0,
                        "Minimum Scale": 0.8, "Direction Change Interval": "60,180",
                        "Stop Interval": "30,90", "Walk Interval": "60,120", "Jump Interval": "0,0"},
             # Speeds and gravity in hundredths of a pixel per tick. The wader never turns or stops
             # by its timers: it walks until a wall of the basin turns it, and sets off again when
             # its walk timer fires.
             "Wader": {"Gravity": 40, "Fall Limit": 800, "Walk Speed": 100, "Minimum Scale": 1,
                       "Direction Change Interval": "0,0", "Stop Interval": "0,0", "Walk Interval": "20,40"},
             "Shape Shifters": {"0": "Watcher"},
             # Idle over frames 0 to 20, alert from 40 to 96; it notices a player up to 200 pixels
             # across and 64 up or down, shoots in the first tick of noticing and every 40 ticks
             # after, 3 pixels per tick towards its face and half a pixel down: from its mouth the shot
             # sinks to the height of a player standing within 200 pixels.
             "Watcher": {"Minimum Scale": 1, "First Loop Point": 20, "Second Loop Point": 40, "Last Frame": 96,
                         "X Detection Distance Max": 200, "Y Detection Distance Max": 64,
                         "Shoot First Delay": 1, "Shoot Interval": 40, "Bullet X Speed": 300,
                         "Bullet Y Speed": 50},
             "Interact Walkers": {"0": "Greeter"},
             # Walks up to a player within 160 pixels across and stops 32 pixels from it, facing it.
             "Greeter": {"Gravity": 40, "Fall Limit": 800, "Walk Speed": "100,100", "Minimum Scale": 1,
                         "Approach Player": 1, "Interact Width": 320, "Interact Height": 96,
                         "Face Player Within Area": 1, "Direction Change Interval": "60,120", "Stop Width": 64}}

# Where a new game starts: a cell of the start room, just above its floor.
START = {"X Room": 0, "Y Room": 0, "X Position": 3, "Y Position": 15, "Direction": 1}


class RoomPlan:
    """One room of the tour: where it lies, its name, map type, background gradient (top and
    bottom colours), ambiance preset, tile layout, script and decoration objects."""

    def __init__(self, x, y, name, room_type, top, bottom, ambiance, layout, script, objects=()):
        self.x, self.y, self.name = x, y, name
        self.room_type, self.top, self.bottom, self.ambiance = room_type, top, bottom, ambiance
        self.layout, self.script, self.objects = layout, script, objects


FLOOR_TOP = 16 * 32      # room pixels: the top of the floor's first row


def on_floor(name: str, column: int, size: tuple) -> tuple:
    """A decoration standing on the floor in the middle of a column: decorations are placed by
    the middle of their picture."""
    return (name, column * 32 + 16, FLOOR_TOP - size[1] // 2)


ROOMS = [
    RoomPlan(0, 0, "Meadow", 1, (70, 120, 178), (182, 214, 226), "Meadow", layouts.MEADOW, scripts.MEADOW_SCRIPT,
             objects=[("Fern", 200, 492), ("Big Fern", 610, 492)]),
    RoomPlan(1, 0, "Clearing", 2, (52, 70, 112), (150, 168, 196), "Clearing", layouts.CLEARING,
             scripts.CLEARING_SCRIPT,
             objects=[("Fern", 700, 492), on_floor("Checkpoint Flag", 6, pictures.CHECKPOINT_FLAG)]),
    RoomPlan(2, 0, "Switchworks", 3, (60, 56, 70), (150, 140, 120), "Works", layouts.SWITCHWORKS,
             scripts.SWITCHWORKS_SCRIPT, objects=[on_floor("Sign", 2, pictures.SIGN)]),
    RoomPlan(3, 0, "Cascade", 4, (40, 90, 120), (120, 190, 200), "Cascade", layouts.CASCADE, scripts.CASCADE_SCRIPT,
             objects=[("Fern", 420, 492), on_floor("Dusk Stone", 16, pictures.DUSK_STONE)]),
    RoomPlan(4, 0, "Robot Yard", 5, (80, 60, 60), (200, 150, 120), "Works", layouts.ROBOT_YARD,
             scripts.ROBOT_YARD_SCRIPT),
    RoomPlan(5, 0, "Glade", 1, (30, 40, 70), (110, 150, 130), "Meadow", layouts.GLADE, scripts.GLADE_SCRIPT,
             objects=[("Pulse Fern", 330, 492), ("Drifting Leaf", 600, 120, {"Movement Angle": 90}),
                      ("Halo", 0, 0, {"Follow Player": 1})]),
]

# The map's border of a room: sides and corners, each 1 where the border is drawn.
SIDES = ("Top", "Top-Right", "Right", "Bottom-Right", "Bottom", "Bottom-Left", "Left", "Top-Left")


def open_sides(plan: RoomPlan) -> set:
    """The sides through which the player walks into a neighbouring room of the row."""
    cells = {(other.x, other.y) for other in ROOMS}
    return {side for side, dx in (("Left", -1), ("Right", 1)) if (plan.x + dx, plan.y) in cells}


def delimits(sides: set) -> dict:
    return {"Delimit " + side: 0 if side in sides else 1 for side in SIDES}


def room_settings(plan: RoomPlan) -> dict:
    return {ADVENTURE: 1, "Room Type": plan.room_type, "Room Type %s Availability" % ADVENTURE: 1,
            "Room Type Lock": 0, "Gradient Top": packed(*plan.top), "Gradient Bottom": packed(*plan.bottom),
            **delimits(open_sides(plan)), **room_music(plan.ambiance)}


def decoration_objects(plan: RoomPlan) -> dict:
    """One group per decoration: its definition, ID and place, and the room's own keys for it
    (an entry may end with a dict of them, such as "Movement Angle" or "Follow Player")."""
    groups = {}
    for index, (name, x, y, *keys) in enumerate(plan.objects):
        groups["Object %d" % index] = {"Object": name, "Object ID": index, "X": x, "Y": y, **(keys[0] if keys else {})}
    return groups


def rooms() -> list:
    made = [Room(plan.x, plan.y, plan.script, room_settings(plan), layouts.TILESETS, layouts.tile_map(plan.layout),
                 objects=decoration_objects(plan))
            for plan in ROOMS]
    add_sprites(made)
    return place_robots(made)


def start_save() -> dict:
    """The save slot of a new game: the start, the powers to transform and to open the inventory,
    the map item, and the hermit as a target on the world map (column, row, kind, dialog group
    and key)."""
    return {
        "General": {**START, "Default Character": "Quobb", "Player Color": packed(255, 255, 255),
                    "Outfit": 0, "Switch Block Status": 0, "Play Time": 0},
        "Powers": {"Character Transform": 1, "Inventory": 1},
        "Inventory": {"Map": 1},
        "Targets": {"Hermit": "1,0,0,Hermit,Greeting"},
    }


def add_pictures(files):
    """The pictures below "World", each listed in "Cache.ini" so that they load before play."""
    made = {}
    for tileset in pictures.tilesets():
        made["Tilesets/" + tileset.name] = tileset.picture
        made["Masks/" + tileset.name] = tileset.mask
    made["Characters/Quobb"] = pictures.quobb_portrait()
    made["Characters/Hermit"] = pictures.hermit_portrait()
    made["Objects/Fern"] = pictures.fern()
    made["Objects/Sign"] = pictures.sign()
    made["Objects/Dusk Stone"] = pictures.dusk_stone()
    made["Objects/Checkpoint Flag"] = pictures.checkpoint_flag()
    for name, (_, label, colour) in ACHIEVEMENTS.items():
        made["Achievements/" + name] = pictures.badge(label, colour)
    made["Dialog/Signpost"] = pictures.signpost()
    made["Dialog/Vista"] = dialogs.vista()
    made["Items/Inventory (%s)" % ADVENTURE] = pictures.inventory_background()
    made.update(items.pictures())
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
    files.add("World/Items/Inventory (%s).ini" % ADVENTURE, ini_text(items.inventory_ini()))
    files.add("World/Default Saves/%s.ini" % ADVENTURE, ini_text(start_save()))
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
