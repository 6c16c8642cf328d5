"""The robots of the generated world: one group of a room's " Robots" workspace per robot, each
a main sensor that drives the engine, a sub sensor that drives the arms, an engine and arms, on
a tile of the room ("X", "Y").

The robots here are harmless (their arms do not fire), so that a player walking through the
rooms in a test is never shot: a hopper that jumps towards the player when it sees it and a
still watcher whose light blinks.
"""

ROOM_ROBOTS = {
    (1, 0): {
        "Hopper": {"Robot ID": 1, "X": 12, "Y": 14,
                   "Main Sensor Type": "Radius", "Main Sensor Value A": 160, "Main Sensor Value B": 20,
                   "Main Sensor Line of Sight": 1,
                   "Sub Sensor Type": "Null Sensor", "Sub Sensor Value A": 0,
                   "Engine Type": "Hopper", "Engine Value A": 500, "Engine Value B": 150,
                   "Arms Type": "Null Arms"},
        "Watcher": {"Robot ID": 2, "X": 24, "Y": 10,
                    "Main Sensor Type": "Star", "Main Sensor Value A": 1, "Main Sensor Value B": 1,
                    "Sub Sensor Type": "Flip Flop", "Sub Sensor Value A": 120, "Sub Sensor Value B": 25,
                    "Engine Type": "Null Engine",
                    "Arms Type": "Null Arms"},
    },
}


def place_robots(rooms: list) -> list:
    """The rooms, each with its robots added."""
    for room in rooms:
        room.robots.update(ROOM_ROBOTS.get((room.x, room.y), {}))
    return rooms
