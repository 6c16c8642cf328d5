"""The player: Quobb, a round creature 16 pixels high whose hot spot is its top-left corner, and
its ball form.

The character's level mask, side probe, danger shape and flight mask are one 16 x 16 square, so
that a character placed at the middle of a cell stands on the cell's floor, and the figure fills
that square from its top row to its feet in the bottom row. Directions 0 to 4 are the outfits
facing right, 16 to 20 the same outfits facing left; each animation has poses of its own (feet
that step, a body that stretches in a jump and squashes in a fall, hands on the wall while
climbing, a sway in the dance, a blink now and then while standing).

The ball is the same creature rolled up: a disc 12 pixels across in the middle of its 16 x 16
picture, turning with the rolling frame and squashed against the side of a contact. Its physics
shape is the 12 x 12 square under the disc, and its eight probes are 2 x 2 squares 6 pixels out
from the middle, at 45-degree steps counter-clockwise from the right.
"""
from __future__ import annotations

import math

from . import PLAYER, Frame, looks_for
from ..standin import Look

SIDE = 16
QUOBB_MASKS = {12, 13, 14, 18}
BALL_BODY = (2, 2, 12, 12)          # x, y, width, height of the ball's physics shape
PROBE_REACH = 6

OUTFITS = [(222, 126, 58), (70, 140, 220), (86, 170, 80), (150, 96, 190), (210, 70, 80)]
BELLY = (246, 196, 140)
EYE_WHITE = (250, 250, 244)
DARK = (40, 32, 44)
FEET = (120, 64, 40)


def shade(colour: tuple, factor: float) -> tuple:
    return tuple(max(1, min(255, int(c * factor))) for c in colour[:3])


def outfit(direction: int) -> tuple:
    return OUTFITS[min(direction % 16, len(OUTFITS) - 1)]


def mirrored(draw, facing_left: bool, width: int):
    """The drawing, mirrored left to right when the figure faces left."""
    if not facing_left:
        return draw

    def flipped(canvas):
        draw(canvas)
        for row in range(canvas.height):
            start = 4 * row * width
            pixels = [canvas.pixels[start + 4 * x:start + 4 * x + 4] for x in range(width)]
            canvas.pixels[start:start + 4 * width] = b"".join(reversed(pixels))
    return flipped


def quobb_pose(animation: int, index: int) -> tuple:
    """The pose (a name and a step within it) of a frame of a display animation."""
    step = index % 4
    if animation == 1:            # walking: the feet step, the body bobs
        return ("walk", step)
    if animation == 2:            # running
        return ("run", step)
    if animation == 7:
        return ("jump", min(index, 3))
    if animation == 8:
        return ("fall", min(index, 3))
    if animation in (9, 16):      # climbing, moving or still
        return ("climb", step if animation == 9 else 0)
    if animation == 17:           # dancing
        return ("dance", index % 8)
    if animation == 15:           # the orb flight: stretched out as in a jump
        return ("jump", 3)
    # Standing (and the start picture): a blink every forty frames.
    return ("stand", 1 if index % 40 >= 37 else 0)


def draw_quobb(canvas, colour: tuple, pose: str, step: int):
    feet = [4, 9]          # the left edges of the two feet
    centre_x, centre_y, radius_x, radius_y = 8.0, 9.5, 6.5, 6.5
    hands = []
    eye_open = True
    if pose == "walk":
        centre_y += (0, -1, 0, -1)[step]
        feet = [(3, 5, 5, 5)[step], (10, 9, 9, 8)[step]]
    elif pose == "run":
        centre_x += 1
        centre_y += (0, -1, 0, -1)[step]
        feet = [(2, 4, 6, 4)[step], (11, 10, 9, 10)[step]]
        hands = [((13, 9), (15, (8, 10, 8, 10)[step]))]
    elif pose == "jump":
        radius_x, radius_y, centre_y = 5.5, 7.0, 8.0
        feet = [5, 9]
        hands = [((3, 7), (1, 3)), ((13, 7), (15, 3))]
    elif pose == "fall":
        radius_x, radius_y, centre_y = 7.5, 5.5, 9.5
        feet = [2, 11]
        hands = [((2, 8), (0, 5)), ((14, 8), (15, 5))]
    elif pose == "climb":
        centre_x = 7.0
        hands = [((12, 7), (15, (3, 5, 3, 5)[step])), ((12, 11), (15, (11, 9, 11, 9)[step]))]
        feet = [3, 8]
    elif pose == "dance":
        sway = (0, 1, 1, 0, 0, -1, -1, 0)[step]
        centre_x += sway
        centre_y += (0, -1)[step % 2]
        hands = [((3 + sway, 7), (1 + sway, (2, 5)[step % 2])), ((13 + sway, 7), (15 + sway, (5, 2)[step % 2]))]
    elif pose == "stand":
        eye_open = step == 0
    outline = shade(colour, 0.55)
    for from_point, to_point in hands:
        canvas.line(*from_point, *to_point, outline)
    for x in feet:
        canvas.rect(x, 14, 3, 2, FEET)
    canvas.ellipse(centre_x, centre_y, radius_x + 0.5, radius_y + 0.5, outline)
    canvas.ellipse(centre_x, centre_y, radius_x - 0.5, radius_y - 0.5, colour)
    canvas.ellipse(centre_x - 0.5, centre_y + radius_y * 0.45, radius_x * 0.55, radius_y * 0.4, BELLY)
    eye_x, eye_y = centre_x + 2.5, centre_y - radius_y * 0.35
    if eye_open:
        canvas.ellipse(eye_x, eye_y, 2.2, 2.6, EYE_WHITE)
        canvas.rect(int(eye_x + 0.5), int(eye_y - 0.5), 1, 2, DARK)
    else:
        canvas.rect(int(eye_x - 1.5), int(eye_y), 4, 1, DARK)
    canvas.rect(int(centre_x + 4.5), int(centre_y + 1.5), 2, 1, shade(colour, 0.45))   # the mouth


@looks_for("Quobb_52")
def quobb(frame: Frame) -> list:
    if frame.animation in QUOBB_MASKS:
        return [Look(("quobb mask",), SIDE, SIDE, lambda canvas: canvas.rect(0, 0, SIDE, SIDE, (200, 90, 40)),
                     shape=True)]
    direction = frame.direction or 0
    colour = outfit(direction)
    pose, step = quobb_pose(frame.animation, frame.index)
    facing_left = direction >= 16
    draw = mirrored(lambda canvas: draw_quobb(canvas, colour, pose, step), facing_left, SIDE)
    return [Look(("quobb", colour, pose, step, facing_left), SIDE, SIDE, draw, PLAYER)]


def ball_body(canvas):
    canvas.rect(*BALL_BODY, (200, 90, 40))


def ball_probe(side: int):
    centre_x = SIDE // 2 + round(PROBE_REACH * math.cos(side * math.pi / 4))
    centre_y = SIDE // 2 + round(-PROBE_REACH * math.sin(side * math.pi / 4))
    return lambda canvas: canvas.rect(centre_x - 1, centre_y - 1, 2, 2, (200, 90, 40))


def draw_ball(canvas, angle: float, squash: float = 0.0, side: int = 0):
    """The rolled-up creature turned by `angle` degrees (clockwise on screen), pressed flat by
    `squash` pixels against the side at 45 x side degrees."""
    colour, outline = OUTFITS[0], shade(OUTFITS[0], 0.55)
    axis = side * math.pi / 4
    for row in range(SIDE):
        for column in range(SIDE):
            dx, dy = column + 0.5 - 8, -(row + 0.5 - 8)
            along = dx * math.cos(axis) + dy * math.sin(axis)
            across = -dx * math.sin(axis) + dy * math.cos(axis)
            radius_along = 6.5 - squash
            distance = (along / radius_along) ** 2 + (across / (6.5 + squash / 2)) ** 2
            if distance <= 1.0:
                canvas.set(column, row, colour if distance <= 0.72 else outline)
    turn = math.radians(angle)
    eye_x, eye_y = 8 + 3 * math.cos(turn), 8 + 3 * math.sin(turn)
    canvas.ellipse(eye_x, eye_y, 1.6, 1.6, EYE_WHITE)
    canvas.set(int(eye_x), int(eye_y), DARK)
    band_x, band_y = 8 - 3 * math.cos(turn), 8 - 3 * math.sin(turn)
    canvas.ellipse(band_x, band_y, 1.4, 1.4, BELLY)


@looks_for("Ball_53")
def ball(frame: Frame) -> list:
    if frame.animation == 12:
        draw = ball_body if frame.index == 0 else ball_probe(frame.index - 1)
        return [Look(("ball shape", frame.index), SIDE, SIDE, draw, shape=True)]
    if frame.animation == 13:
        return [Look(("ball danger",), SIDE, SIDE, ball_body, shape=True)]
    if frame.animation == 1:
        # Rolling right turns clockwise, rolling left the other way; 16 steps of the turn.
        step = int(frame.phase * 16) % 16
        angle = step * 22.5 if frame.direction == 0 else -step * 22.5
        return [Look(("ball roll", angle), SIDE, SIDE, lambda canvas: draw_ball(canvas, angle), PLAYER)]
    if frame.animation == 5:
        squash = (2.5, 1.5, 0.8, 0.0)[min(frame.index, 3)]
        side = (frame.direction or 0) // 4
        return [Look(("ball squash", squash, side), SIDE, SIDE,
                     lambda canvas: draw_ball(canvas, 90, squash, side), PLAYER)]
    return [Look(("ball still",), SIDE, SIDE, lambda canvas: draw_ball(canvas, 90), PLAYER)]
