"""The rooms' sprites: level objects, creatures and items that the game makes from each room's
" Sprites" list when the room loads. An entry names its kind and number ("Bell 0"), its grid cell
and, where it needs one, an identifier by which the room's script finds it; a colour swap turns
the sprite's red, green and blue into other colours; an entry whose adventure key is not 1 is left
out of that adventure. Everything stands clear of the player's path along the floor."""
from __future__ import annotations

from .ini import numbered

ADVENTURE = "Main"      # the world's one adventure


SPRITES = {
    (0, 0): [
        {"Sprite": "Simple Animation 0", "X": 8, "Y": 3},
        {"Sprite": "Firefly 0", "X": 12, "Y": 5, "Identifier": "Glow"},
        {"Sprite": "Bouncy Ring 0", "X": 18, "Y": 4, "Identifier": "Ring",
         "Swap Red": 0x00C8FF, "Swap Green": 0xFF7800},     # red to orange, green to sky blue
        {"Sprite": "Grey Switch 1", "X": 24, "Y": 2, "Identifier": "Gate"},
        {"Sprite": "Lava 0", "X": 5, "Y": 2, ADVENTURE: 0},
    ],
    (1, 0): [
        {"Sprite": "Bell 0", "X": 20, "Y": 3, "Identifier": "Chime"},
        {"Sprite": "Item 0", "X": 6, "Y": 8, "Identifier": "Acorn"},
        {"Sprite": "Walker 0", "X": 26, "Y": 14},
        {"Sprite": "Tile Modifier 1", "X": 2, "Y": 6},
    ],
}


def add_sprites(rooms: list):
    """Gives every room its sprite list, one group per sprite."""
    for room in rooms:
        room.sprites.update(numbered("Sprite ", SPRITES.get((room.x, room.y), [])))
