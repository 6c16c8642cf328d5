"""The robots of the generated world: one group of a room's " Robots" workspace per robot, each
a main sensor that drives the engine, a sub sensor that drives the arms, an engine and arms, on
a tile of the room ("X", "Y"). A robot's parts share its "Robot ID", unique in its room.

Between them the robots use every kind of sensor, engine and arms. Robots that move carry
harmless arms (none, or a magnet); armed robots stand still high above the floor, and their arms
wake only when the player comes within a small radius, so a player walking along the floor of a
room is never shot. Values per kind:

  sensors  Null Sensor   A 1: always on, else never
           Radius        A radius in pixels, B lag 0 to 100
           Star          A 1: sees along its row and column, B 1: along the diagonals
           Flip Flop     A period in ticks, B percent of it on, C start of the phase
           Fixed Angle   A angle added to the bearing, B distance kept, C 1: follows
           Sync          A the key of the music's pattern, B 1: inverted
  engines  8-Direction   A speed level (steps of 2^(A-1) pixels), B 1: turns only when stopped
           360-Degree    A speed (hundredths of a pixel per tick)
           Back and Fourth  A angle of the line, B speed, C the sensor state that stops it
           Hopper        A jump strength, B sideways speed (both hundredths of a pixel per tick)
  arms     Double Plasma, Ghost Cannon  A reload ticks, B bullet speed
           Laser         A shots per burst, B delay before the first
           Chaos Laser   A turn per tick in degrees, B random spread, C start angle
           Pulse         A reload ticks
           Heat Seeker   A missile pairs per salvo, B reload ticks, C missile kind 0 to 3
"""

WAKE_RADIUS = 96        # pixels: how near the player must come before armed robots fire


def sensor(which: str, kind: str, a: float = 0, b: float = 0, c: float = 0, sight: int = 0) -> dict:
    return {which + " Type": kind, which + " Value A": a, which + " Value B": b, which + " Value C": c,
            which + " Line of Sight": sight}


def robot(robot_id: int, x: int, y: int, main: tuple, sub: tuple, engine: tuple, arms: tuple) -> dict:
    """main and sub: (kind, A, B, C, line of sight) of a sensor, shorter tuples leaving the rest 0;
    engine and arms: (kind, A, B, C), likewise."""
    group = {"Robot ID": robot_id, "X": x, "Y": y}
    group.update(sensor("Main Sensor", *main))
    group.update(sensor("Sub Sensor", *sub))
    for part, (kind, *values) in (("Engine", engine), ("Arms", arms)):
        group[part + " Type"] = kind
        for letter, value in zip("ABC", values):
            group["%s Value %s" % (part, letter)] = value
    return group


def wakes_near() -> tuple:
    """The sub sensor of an armed robot: on while the player is in sight within the wake radius."""
    return ("Radius", WAKE_RADIUS, 20, 0, 1)


ROOM_ROBOTS = {
    (1, 0): {
        # A hopper that jumps towards the player it sees, and a still watcher whose light blinks.
        "Hopper": robot(1, 22, 14, ("Radius", 160, 20, 0, 1), ("Null Sensor", 0),
                        ("Hopper", 500, 150), ("Null Arms",)),
        "Watcher": robot(2, 24, 10, ("Star", 1, 1), ("Flip Flop", 120, 25),
                         ("Null Engine",), ("Null Arms",)),
    },
    (2, 0): {
        "Buzzer": robot(1, 4, 5, ("Radius", 200, 50), ("Null Sensor", 1),
                        ("8-Direction", 1, 1), ("Magnet",)),
        "Drifter": robot(2, 25, 3, ("Flip Flop", 240, 50, 0), ("Sync", 1, 0),
                         ("360-Degree", 60), ("Null Arms",)),
    },
    (3, 0): {
        "Sparker": robot(1, 27, 6, ("Star", 1, 0), wakes_near(), ("Null Engine",), ("Electric",)),
        "Pulser": robot(2, 14, 1, ("Sync", 1, 1), wakes_near(), ("Null Engine",), ("Pulse", 120)),
    },
    (4, 0): {
        "Patroller": robot(1, 21, 4, ("Null Sensor", 1), ("Flip Flop", 90, 50, 30),
                           ("Back and Fourth", 0, 100, 2), ("Magnet",)),
        "Twin Gun": robot(2, 3, 3, ("Fixed Angle", 45, 64, 1), wakes_near(),
                          ("Null Engine",), ("Double Plasma", 90, 300)),
        "Ghost Gun": robot(3, 7, 2, ("Star", 0, 1), wakes_near(), ("Null Engine",), ("Ghost Cannon", 120, 200)),
        "Beamer": robot(4, 10, 3, ("Flip Flop", 60, 50), wakes_near(), ("Null Engine",), ("Laser", 3, 10)),
        "Whirler": robot(5, 24, 2, ("Radius", 120, 0), wakes_near(), ("Null Engine",), ("Chaos Laser", 6, 2, 0)),
        "Seeker": robot(6, 29, 3, ("Null Sensor", 0), wakes_near(), ("Null Engine",), ("Heat Seeker", 1, 180, 0)),
    },
}


def place_robots(rooms: list) -> list:
    """The rooms, each with its robots added."""
    for room in rooms:
        room.robots.update(ROOM_ROBOTS.get((room.x, room.y), {}))
    return rooms
