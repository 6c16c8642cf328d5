"""The hermit's riddle: a dialog whose lines offer options, ending on a line that is a picture
alone, and that picture: a vista exactly as wide as the game centres on the speech box."""
from __future__ import annotations

from .png import Canvas, shade

# Lines of the hermit's dialog group. An option count is one digit before the speaker's name;
# a backslash breaks the text's line and a vertical bar its paragraph.
RIDDLE = {
    "Riddle 0": "(2,Hermit)Which way leads home?\\East|West",
    "Riddle 1": "(3,Quobb)Pick one:\\Moss\\Stone\\Fern",
    "Riddle 2 Image": "Vista",
}

# The game centres a dialog picture of exactly this width on the speech box.
VISTA_WIDTH = 267


def vista() -> Canvas:
    canvas = Canvas(VISTA_WIDTH, 64)
    sky, hills = (120, 160, 210), (70, 120, 64)
    for y in range(64):
        canvas.rect(0, y, VISTA_WIDTH, 1, shade(sky if y < 40 else hills, 1.0 - y / 160))
    return canvas

