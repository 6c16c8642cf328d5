"""The rooms' sprites: level objects, creatures and items that the game makes from each room's
" Sprites" list when the room loads. An entry names its kind and number ("Bell 0"), its grid cell
and, where it needs one, an identifier by which the room's script finds it; a colour swap turns
the sprite's red, green and blue into other colours; an entry whose adventure key is not 1 is left
out of that adventure.

The number picks the variant: the direction of hazards, orbs, doors and checkpoints, the quarter
turns of switches and blocks, the mode of tile modifiers (0 marked secret passage, 1 remove tile,
2 secret passage), the countdown state of time blocks, and whether a function is a plain area
(0 to 3) or a trigger the player uses with Select (4 on). Lava, slime, attack, shift and hide
blocks stand on the corner of their cell, the rest on its centre."""
from __future__ import annotations

from .ini import numbered

# The world's one adventure. Its name is also the name of its save slot, which the game writes
# as "AUTHOR - TITLE, <adventure>.ini"; the game looks for its slots and draws minimaps by the
# names Red, Green and Blue, so the adventure plays in the first slot.
ADVENTURE = "Red"


def at(sprite: str, x: int, y: int, identifier: str = None, **keys) -> dict:
    entry = {"Sprite": sprite, "X": x, "Y": y}
    if identifier is not None:
        entry["Identifier"] = identifier
    entry.update(keys)
    return entry


def row_of(sprite: str, columns, y: int, identifier: str = None) -> list:
    """The same sprite in each of the columns of one row."""
    return [at(sprite, x, y, identifier) for x in columns]


SPRITES = {
    # The meadow: things to look at and to jump for, none of them in the way on the floor path;
    # reeds sway beside it.
    (0, 0): [
        at("Simple Animation 0", 12, 15),
        at("Firefly 0", 12, 5, "Glow"),
        at("Bouncy Ring 0", 14, 14, "Ring", **{"Swap Red": 0x00C8FF, "Swap Green": 0xFF7800}),
        at("Orb 0", 20, 14, "Spark"),
        at("Minimap 0", 25, 3, "Chart"),  # the slot Red, the adventure's
        at("Dancy Area 0", 24, 16, "Dance Floor"),
        at("Function 0", 10, 15, "Jump Hint"),
        at("Lava 0", 5, 2, **{ADVENTURE: 0}),
    ],
    # The clearing: the checkpoint, the save point and the pit of lava, in that order from the
    # left; an item to take beyond the pit; the hermit's bell under its stone.
    (1, 0): [
        at("Item 0", 24, 15, "Acorn"),
        at("Checkpoint 0", 6, 15, "Clearing Mark"),
        at("Save Point 0", 10, 15, "Hermit Stone"),
        *row_of("Lava 0", (15, 16), 16),
        at("Invisible Kill Sprite 0", 15, 16, "Pit"),
        at("Bell 0", 20, 3, "Chime"),
        at("Walker 0", 26, 15),
        at("Tile Modifier 1", 2, 6),
    ],
    # The switchworks: a lever opens the gate, a door under each column of its wall; blue and red
    # switches swap the switch blocks; a green switch runs the time blocks' countdown; a sign to
    # read with Select.
    (2, 0): [
        at("Function 4", 2, 15, "Switchworks Sign"),
        at("Grey Switch 0", 5, 15, "Lever"),
        *row_of("Door 0", (9, 10), 16, "Gate"),
        at("Bell 0", 12, 9, "Gong"),
        at("Blue Switch 0", 16, 14),
        *row_of("Switch Block 0", range(15, 19), 10),
        *row_of("Switch Block 1", range(21, 25), 10),
        at("Red Switch 0", 23, 15),
        *row_of("Time Block 0", range(25, 29), 12),
        *row_of("Time Block 1", range(25, 29), 8),
        at("Green Switch Countdown 0", 27, 5),
        at("Green Switch 0", 27, 15),
        at("NPC 0", 25, 15, "Keeper"),
    ],
    # The cascade: water to wade through, drips from the ceiling, slime under a lava dropper,
    # blocks that rise with the music, conductors, secret passages in the roof, and a warp symbol
    # that answers in the twilight that the dusk stone starts. The symbol is set into the floor:
    # the twilight counts it under a player standing still 1 to 36 pixels below the player's
    # position, which is the top of a body 16 pixels high, so in the floor cell under its feet.
    (3, 0): [
        *row_of("Water 2", range(6, 11), 16),
        at("Splash 0", 8, 16),
        *row_of("Danger Sync Block 0", range(3, 6), 11, "Beat"),
        at("Tile Modifier 0", 9, 3),
        at("Tile Modifier 2", 11, 3),
        at("Dropper 1", 14, 8, "Drip"),
        at("Function 4", 16, 15, "Dusk Stone"),
        at("Warp Symbol 0", 18, 16, "Way Out"),
        at("Dropper 0", 21, 6, "Lava Drip"),
        *row_of("Slime 0", range(20, 25), 10),
        *row_of("Conductor Block 0", range(26, 29), 9),
        at("Item 0", 28, 15, "Shell"),
        at("Walker 1", 8, 16, "Wader"),
        at("Interact Walker 0", 22, 15, "Greeter"),
        at("Shape Shifter 0", 26, 15, "Watcher"),
    ],
    # The robot yard: the blocks that react to the player, and a feather at the foot of the wall.
    (4, 0): [
        at("Hide Block 0", 5, 12),
        at("Shift Block 0", 8, 12),
        at("Attack Block 3", 18, 9, "Striker"),
        at("Item 0", 6, 15, "Feather"),
    ],
    # The glade: a moth that flies up and away when the player comes near, a popcorn that hops
    # in its pen over the path and pops up high when the player passes beneath, and three knites
    # that swim through the whole room, fire their shots and strike each other.
    (5, 0): [
        at("Flyer 1", 8, 12, "Moth"),
        at("Popcorn 0", 20, 12, "Kernel"),
        at("DODU DOZUV 0", 12, 3, "Knite North"),
        at("DODU DOZUV 0", 22, 7, "Knite East"),
        at("DODU DOZUV 0", 5, 10, "Knite West"),
    ],
}


def add_sprites(rooms: list):
    """Gives every room its sprite list, one group per sprite."""
    for room in rooms:
        room.sprites.update(numbered("Sprite ", SPRITES.get((room.x, room.y), [])))
