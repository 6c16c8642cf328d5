"""The keyboard of the platform: the keyboard file ("Data/Keyboard/Tarnok Windows.ini") with the
name, picture, second key and menu role of every key, the key pictures beside it, and the key
bindings of the platform's default settings.

Keys are numbered as the game stores them: a printable key by its upper-case character code, a
special key by its place in 256-325 (Esc 257, F1-F25 258-282, Up 283, ... Menu 325)."""
from __future__ import annotations

from .glyphs import draw_centred_text, text_size
from .ini import ini_text
from .png import Canvas, shade


class Key:
    def __init__(self, code: int, name: str, picture: str, label: str):
        self.code = code
        self.name = name            # shown in the settings menu
        self.picture = picture      # base name of its picture in "Data/Keyboard"
        self.label = label          # drawn on that picture


def printable_keys() -> list:
    punctuation = [(" ", "Space", "SPACE"), ("'", "Apostrophe", "'"), (",", "Comma", ","),
                   ("-", "Minus", "-"), (".", "Period", "."), ("/", "Slash", "/"),
                   (";", "Semicolon", ";"), ("=", "Equals", "="), ("[", "Left Bracket", "["),
                   ("\\", "Backslash", "\\"), ("]", "Right Bracket", "]"), ("`", "Grave", "`")]
    keys = [Key(ord(c), "Space" if c == " " else c, "Key " + picture, label)
            for c, picture, label in punctuation]
    keys += [Key(ord(c), c, "Key " + c, c) for c in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    return keys


def special_keys() -> list:
    named = ([("Esc", "ESC")] + [("F%d" % n, "F%d" % n) for n in range(1, 26)]
             + [("Up", "<up>"), ("Down", "<down>"), ("Left", "<left>"), ("Right", "<right>"),
                ("Left Shift", "SHIFT"), ("Right Shift", "SHIFT"), ("Left Ctrl", "CTRL"),
                ("Right Ctrl", "CTRL"), ("Left Alt", "ALT"), ("Right Alt", "ALT"), ("Tab", "TAB"),
                ("Enter", "ENTER"), ("Backspace", "BKSP"), ("Insert", "INS"), ("Delete", "DEL"),
                ("Page Up", "PGUP"), ("Page Down", "PGDN"), ("Home", "HOME"), ("End", "END")]
             + [("Keypad %d" % n, "KP%d" % n) for n in range(10)]
             + [("Keypad Divide", "KP/"), ("Keypad Multiply", "KP*"), ("Keypad Subtract", "KP-"),
                ("Keypad Add", "KP+"), ("Keypad Decimal", "KP."), ("Keypad Equal", "KP="),
                ("Keypad Enter", "KPENT"), ("Num Lock", "NUM"), ("Caps Lock", "CAPS"),
                ("Scroll Lock", "SCRL"), ("Pause", "PAUSE"), ("Left Super", "SUPER"),
                ("Right Super", "SUPER"), ("Menu", "MENU")])
    return [Key(257 + index, name, "Key " + name, label) for index, (name, label) in enumerate(named)]


KEYS = printable_keys() + special_keys()
CODE = {key.name: key.code for key in KEYS}
assert CODE["Esc"] == 257 and CODE["Up"] == 283 and CODE["Enter"] == 294 and CODE["Menu"] == 325

# The controls of the default settings, in the order of the settings menu.
CONTROLS = {"Select": "Enter", "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down",
            "Transform": "Z", "Inventory": "I", "Quick Map": "M", "Power": "X", "Jump": "Space",
            "Dampen": "C"}

# Second keys: whatever key a control is bound to, the key named here works as well.
ALIASES = {"Up": "W", "Left": "A", "Down": "S", "Right": "D", "Enter": "Keypad Enter"}

# The settings menu's own keys, which the player cannot rebind ("Press R to reset").
MENU_KEYS = {"Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down", "Select": "Enter",
             "Open and Close": "Esc", "Reset Key": "R"}


def keyboard_ini() -> bytes:
    return ini_text({
        "Names": {str(key.code): key.name for key in KEYS},
        "Files": {str(key.code): key.picture for key in KEYS},
        "Aliases": {str(CODE[key]): CODE[alias] for key, alias in ALIASES.items()},
        "Menu Keys": {role: CODE[key] for role, key in MENU_KEYS.items()},
    })


def control_settings() -> dict:
    return {"Layout": "Simple", **{control: CODE[key] for control, key in CONTROLS.items()}}


CAP = (214, 210, 198)
INK = (44, 42, 52)
SCALE = 2
CAP_HEIGHT = 30
PADDING = 8


def key_picture(key: Key) -> Canvas:
    """A key cap with its label: a light face on a darker rim, transparent around the corners."""
    label_width, _ = text_size(key.label, SCALE)
    width = max(CAP_HEIGHT, label_width + 2 * PADDING)
    canvas = Canvas(width, CAP_HEIGHT + 4)
    canvas.rounded_rect(0, 0, width, CAP_HEIGHT + 4, 6, shade(CAP, 0.6))
    canvas.rounded_rect(2, 1, width - 4, CAP_HEIGHT - 1, 5, CAP)
    draw_centred_text(canvas, width // 2, CAP_HEIGHT // 2, key.label, INK, SCALE)
    return canvas


def add_keyboard(files, platform: str):
    files.add("Data/Keyboard/%s.ini" % platform, keyboard_ini())
    for key in KEYS:
        files.add("Data/Keyboard/%s.png" % key.picture, key_picture(key).png())
