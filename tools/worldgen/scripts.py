"""The world's scripts, Python 2 source as the game loads it: "Global Script.py" and the script of
every room. A script defines handlers named after the events it wants (room_loaded, room_leaving,
...) and calls the game's script functions, which it sees as plain names."""

GLOBAL_SCRIPT = '''\
# Little Hollowmere: the global script. It hears every event before the room's own script does.

NEIGHBOURS = {"Left": (-1, 0), "Right": (1, 0), "Top": (0, -1), "Bottom": (0, 1)}


def room_loaded(state):
    if state == "Startup":
        debug_console("Little Hollowmere: starting in room %d,%d" % (room_x(), room_y()))


def room_leaving(side):
    """Goes on into the room beyond the edge the player left by. The rooms of the adventure
    form a ring: walking out of the last room on a row leads back into the first."""
    achievement_unlock("First Steps")
    dx, dy = NEIGHBOURS.get(side, (0, 0))
    if room_set(room_x() + dx, room_y() + dy):
        return
    x, y = room_x(), room_y()
    while room_exists(x - dx, y - dy):
        x, y = x - dx, y - dy
    room_set(x, y)
'''

MEADOW_SCRIPT = '''\
# Room 0,0: the meadow where the game starts.


def room_loaded(state):
    if state == "Startup" and game_tutorial_is_enabled():
        control_hint_show("Right")
'''

CLEARING_SCRIPT = '''\
# Room 1,0: the hermit's clearing at the far side of the hollow.


def room_loaded(state):
    achievement_unlock("Far Side")
    if savegame_value("Story", "Hermit Met") != 1:
        savegame_set_key("Story", "Hermit Met", "1")
        dialog_show("Hermit", "Greeting", None)
'''
