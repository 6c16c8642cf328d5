"""The twilight, which the game draws about the player and scales far beyond their pictures' size:
a ring of darkness with a clear middle (scaled from 17 down to 3.84 times as the view narrows,
and large enough at its narrowest to darken the whole screen wherever the player stands), the
blackness that follows it (twice its size, fading in over everything in the ring's colour, so
that the clear middle closes without a darker disc), the warm glow of the shine (turned at random
every tick, so its rays shimmer), the white glow of the flash, the aura (a ring whose colour the
hue shader turns) and the warp symbol's exit glow, an upright oval of light.
Every hot spot is the middle of its picture.

Alphas are kept to steps of 4, so that each picture stays within a palette.
"""
from __future__ import annotations

import math

from . import SHOWN, Frame, looks_for
from ..standin import Look

SIGHT = (496, 288)
SIGHT_CLEAR, SIGHT_DARK = 14, 40      # radii: clear inside the first, dark beyond the second
DUSK = (8, 10, 26)
BLACKNESS = (960, 544)
GLOW = 64
AURA = 48
EXIT_GLOW = (40, 48)


def stepped(alpha: float) -> int:
    return min(255, max(0, int(round(alpha / 4)) * 4))


def radial(width: int, height: int, colour: tuple, alpha_at):
    """A drawing whose alpha is alpha_at(d), d the distance from the middle in pixels."""
    def draw(canvas):
        middle_x, middle_y = width / 2, height / 2
        for row in range(height):
            for column in range(width):
                alpha = stepped(alpha_at(math.hypot(column + 0.5 - middle_x, row + 0.5 - middle_y)))
                canvas.set(column, row, (*colour, max(alpha, 1)))
    return draw


def sight_alpha(distance: float) -> float:
    reach = min(1.0, max(0.0, (distance - SIGHT_CLEAR) / (SIGHT_DARK - SIGHT_CLEAR)))
    return 255 * reach * reach * (3 - 2 * reach)


def glow_alpha(radius: float, power: float):
    return lambda distance: 255 * max(0.0, 1 - distance / radius) ** power


def shine(canvas):
    radial(GLOW, GLOW, (255, 236, 180), glow_alpha(GLOW / 2, 2.2))(canvas)
    middle = GLOW / 2
    for angle in range(0, 180, 45):
        dx, dy = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        for step in range(-30, 31):
            x, y = int(middle + step * dx), int(middle + step * dy)
            alpha = stepped(220 * (1 - abs(step) / 30) ** 1.5)
            if alpha > canvas.get(x, y)[3]:
                canvas.set(x, y, (255, 246, 214, alpha))


def aura_alpha(distance: float) -> float:
    return 220 * max(0.0, 1 - abs(distance - 17) / 6)


def exit_glow(canvas):
    width, height = EXIT_GLOW
    for row in range(height):
        for column in range(width):
            dx = (column + 0.5 - width / 2) / (width / 2)
            dy = (row + 0.5 - height / 2) / (height / 2)
            reach = max(0.0, 1 - math.hypot(dx, dy))
            canvas.set(column, row, (150, 200, 255, max(1, stepped(255 * reach ** 1.6))))


def blackness(canvas):
    canvas.rect(0, 0, BLACKNESS[0], BLACKNESS[1], DUSK)


LOOKS = {
    "TwilightSight_169": ("sight", SIGHT, radial(SIGHT[0], SIGHT[1], DUSK, sight_alpha)),
    "TwilightBlackness_170": ("blackness", BLACKNESS, blackness),
    "TwilightShine_171": ("shine", (GLOW, GLOW), shine),
    "TwilightFlash_172": ("flash", (GLOW, GLOW), radial(GLOW, GLOW, (255, 255, 255), glow_alpha(GLOW / 2, 1.5))),
    "TwilightAura_173": ("aura", (AURA, AURA), radial(AURA, AURA, (176, 96, 236), aura_alpha)),
    "TwilightExitGlow_177": ("exit glow", EXIT_GLOW, exit_glow),
}


@looks_for(*LOOKS)
def twilight(frame: Frame) -> list:
    name, (width, height), draw = LOOKS[frame.owner]
    return [Look(("twilight", name), width, height, draw, SHOWN)]
