"""Robots: eyes and lamps (sensors), bodies that move as their engine does, and gun barrels
(arms).

A robot's parts share one 16 x 16 box whose top-left corner is the robot's place: the engine's
body fills the lower half, the main sensor's eye sits above it, and the arms turn about the
corner, where the sub sensor's lamp shines. The engine shows how the robot moves: jets under
the 8-direction engine, a saucer on a ring of light for the 360-degree engine, a soft glow under
the null engine, which hovers where it stands, treads for the engine that rolls back and forth,
and springy legs for the hopper. The game turns the hue of every engine but the null engine a
little every tick, so their flames and lights flicker.
"""
from __future__ import annotations

from . import Frame, look, looks_for
from .creatures import colour_of, shade
from .objects import FLOOR_OBJECT

LAMP = (5, 5)
DARK = (44, 40, 52)
HULL = (130, 136, 150)
HULL_EDGE = (96, 100, 114)
FLAME = (255, 170, 60)
FLAME_CORE = (255, 236, 150)
LIGHT = (150, 220, 255)


def sensor_eye(colour: tuple, open_eye: bool):
    def draw(canvas, width, height):
        centre_x, centre_y, radius = width * 0.6, height * 0.35, height * 0.3
        canvas.ellipse(centre_x, centre_y, radius, radius, (90, 96, 110))
        canvas.ellipse(centre_x, centre_y, radius * 0.7, radius * 0.7, colour if open_eye else (60, 60, 70))
        if open_eye:
            canvas.ellipse(centre_x, centre_y, radius * 0.3, radius * 0.3, DARK)
    return draw


def sensor_lamp(colour: tuple, lit: bool):
    def draw(canvas, width, height):
        canvas.rect(0, 0, width, height, (90, 96, 110))
        canvas.rect(1, 1, width - 2, height - 2, shade(colour, 1.4) if lit else shade(colour, 0.45))
    return draw


@looks_for("StarSensor_36", "RadiusSensor_28", "NullSensor_37", "FlipFlopSensor_81", "FixedAngleSensor_90",
           "SyncSensor_208")
def sensors(frame: Frame) -> list:
    """A main sensor is the robot's eye; a sub sensor, which wakes the arms, and the blinking
    flip-flop sensor are a small lamp at the arms' pivot (a small picture: the bank's bytes
    around some of them are few)."""
    flip_flop = frame.owner == "FlipFlopSensor_81"
    lit = frame.direction == 1 if flip_flop else frame.animation == 13 or frame.index % 2 == 1
    colour = colour_of(frame.owner)
    if frame.animation == 13 or flip_flop:
        return look(frame, ("lamp", colour, lit), sensor_lamp(colour, lit), LAMP)
    return look(frame, (colour, lit), sensor_eye(colour, lit), FLOOR_OBJECT)


# --- engines ----------------------------------------------------------------------------------

def hull(canvas, top: int, bottom: int, width: int):
    """The robot's body, under its eye, from row top down to row bottom."""
    canvas.rounded_rect(0, top, width, bottom - top, 2, HULL)
    canvas.rect(1, bottom - 1, width - 2, 1, HULL_EDGE)


def jets(canvas, width, height):
    """Two nozzles under the body, each blowing a flame down: it flies wherever it steps."""
    hull(canvas, 8, 12, width)
    for left in (2, width - 6):
        canvas.rect(left, 12, 4, 1, DARK)
        canvas.rect(left, 13, 4, 1, FLAME)
        canvas.rect(left + 1, 13, 2, 2, FLAME_CORE)
        canvas.rect(left + 1, 15, 2, 1, (*FLAME, 150))


def saucer(canvas, width, height):
    """A flat round hull lit along its rim over a narrow beam of light: it glides at any angle."""
    canvas.ellipse(width / 2, 10.5, width / 2, 2.5, HULL)
    canvas.rect(1, 11, width - 2, 1, HULL_EDGE)
    for x in range(2, width - 1, 4):
        canvas.rect(x, 10, 1, 1, LIGHT)
    for row, (half, alpha) in enumerate(((3, 220), (2, 150), (1, 80)), 13):
        canvas.rect(width // 2 - half, row, 2 * half, 1, (*LIGHT, alpha))


def hover_glow(canvas, width, height):
    """A plain body over a soft glow: it hangs where it is, moving only with what carries it."""
    hull(canvas, 8, 11, width)
    for row, alpha in ((11, 170), (12, 120), (13, 80), (14, 40)):
        inset = row - 10
        canvas.rect(inset, row, width - 2 * inset, 1, (*LIGHT, alpha))


def treads(canvas, width, height):
    """A body on treads: it rolls to and fro along its line."""
    canvas.rounded_rect(0, height // 2, width, height // 2 - 3, 2, HULL)
    canvas.rect(0, height - 3, width, 3, DARK)
    for x in range(1, width, 4):
        canvas.rect(x, height - 2, 2, 1, (150, 150, 150))


def spring_legs(bend: int):
    """A body on two legs whose knees bend out by `bend` pixels when crouched, straight when the
    hopper springs."""
    def draw(canvas, width, height):
        hull(canvas, 8, 11, width)
        for hip, outward in ((4, -1), (width - 5, 1)):
            knee = hip + outward * bend
            canvas.line(hip, 11, knee, 13, DARK)
            canvas.line(knee, 13, hip, 14, DARK)
            canvas.rect(hip - 1, 15, 3, 1, (80, 84, 96))
    return draw


ENGINES = {"Obj8DirectionEngine_29": jets, "Obj360DegreeEngine_40": saucer, "NullEngine_39": hover_glow,
           "BackAndFourthEngine_87": treads}


@looks_for(*ENGINES)
def engines(frame: Frame) -> list:
    return look(frame, (), ENGINES[frame.owner], FLOOR_OBJECT)


@looks_for("HopperEngine_102")
def hopper(frame: Frame) -> list:
    """The falling row ends crouched, where the hopper rests; the rising row plays it backwards
    and ends sprung."""
    bend = round(2 * frame.index / max(1, frame.count - 1))
    return look(frame, (bend,), spring_legs(bend), FLOOR_OBJECT)


# --- arms -------------------------------------------------------------------------------------

def pivot(width, height) -> tuple:
    """Where arms turn: the hot spot, at the middle of the picture's bottom row."""
    return width // 2, height - 1


def barrel(canvas, width, height):
    """A gun on its mount, pointing from the pivot towards the picture's right edge."""
    x, y = pivot(width, height)
    canvas.rect(x, y - 3, width - x, 4, (80, 84, 96))
    canvas.rect(width - 3, y - 4, 3, 5, (60, 62, 70))
    canvas.ellipse(x + 0.5, y - 1, 4, 4, (110, 116, 130))


@looks_for("DoublePlasmaArms_30", "LaserArms_71", "ChaosLaserArms_82", "ElectricArms_88", "GhostCannonArms_104",
           "PulseArms_113", "HeatSeeker_116", "MagnetArms_68")
def arms(frame: Frame) -> list:
    return look(frame, (), barrel)


def mount(canvas, width, height):
    """Arms of no kind: the bare mount of a robot's arms, at their pivot."""
    x, y = pivot(width, height)
    canvas.ellipse(x + 0.5, y - 1, 4, 3, (110, 116, 130))


@looks_for("NullArms_38")
def null_arms(frame: Frame) -> list:
    return look(frame, (), mount)
