"""The world's scripts, Python 2 source as the game loads it: "Global Script.py" and the script of
every room. A script defines handlers named after the events it wants (room_loaded, room_leaving,
sprite_greyswitch_pressed, sprite_item_touched, function_enter, function_keypress,
sprite_warpsymbol_activated, utility_delay_callback, ...) and calls the game's script functions, which it sees as plain
names. The global script's handler runs first, then the room's."""

GLOBAL_SCRIPT = '''\
# Little Hollowmere: the global script. It hears every event before the room's own script does.

NEIGHBOURS = {"Left": (-1, 0), "Right": (1, 0), "Top": (0, -1), "Bottom": (0, 1)}

# The items lying in the rooms. One that the player took is in the inventory and gone from its room.
ITEMS = ("Acorn", "Shell", "Feather")


def room_loaded(state):
    """Draws the map at the start, uncovers every room the player enters and puts the map's
    cursor on it; shows the pictures of the room's items that are still to take."""
    x, y = room_x(), room_y()
    if state == "Startup":
        debug_console("Little Hollowmere: starting in room %d,%d" % (x, y))
        map_refresh()
        map_target_refresh()
        inventory_refresh(False)
    map_reveal(x, y, True)
    map_roomtype_reveal(x, y)
    map_player_move(x, y)
    map_player_set_visibility(True)
    for item in ITEMS:
        if (savegame_value("Inventory", item) or 0) >= 1:
            sprite_delete("Item", item)
        else:
            sprite_item_load_image(item)


def room_leaving(side):
    """Goes on into the room beyond the edge the player left by. The rooms of the adventure
    form a ring: walking out of the last room on a row leads back into the first. Walking right
    round the ring wins the far side."""
    dx, dy = NEIGHBOURS.get(side, (0, 0))
    if room_set(room_x() + dx, room_y() + dy):
        return
    if side == "Right":
        achievement_unlock("Far Side")
    x, y = room_x(), room_y()
    while room_exists(x - dx, y - dy):
        x, y = x - dx, y - dy
    room_set(x, y)


def sprite_item_touched(identifier):
    """A touched item goes into the inventory, and the gain shows at the bottom of the screen."""
    if identifier in ITEMS and sprite_item_pickup(identifier):
        count = savegame_value("Inventory", identifier) or 0
        savegame_set_key("Inventory", identifier, str(count + 1))
        inventory_refresh(True)
'''

MEADOW_SCRIPT = '''\
# Room 0,0: the meadow where the game starts.


def room_loaded(state):
    """A new game wins the first steps at once. The achievements are won far from the items:
    their banner and an item's notice share the bottom of the screen."""
    if state != "Startup":
        return
    achievement_unlock("First Steps")
    if game_tutorial_is_enabled():
        control_hint_show("Right")


def function_enter(identifier):
    """Halfway across the meadow the hint turns to jumping."""
    if identifier == "Jump Hint" and game_tutorial_is_enabled():
        control_hint_delete()
        control_hint_show("Jump")
'''

CLEARING_SCRIPT = '''\
# Room 1,0: the hermit's clearing, with the checkpoint, the save point and the pit.


def room_loaded(state):
    if savegame_value("Story", "Hermit Met") != 1:
        savegame_set_key("Story", "Hermit Met", "1")
        dialog_show("Hermit", "Greeting", None)


def death(cause):
    """The hermit's bell tolls for whoever falls into the pit."""
    sprite_bell_ring("Chime")
'''

SWITCHWORKS_SCRIPT = '''\
# Room 2,0: the switchworks. The lever opens the gate for good, and the gong rings when it does.
# The tutorial shows one key at a time: while the gate is shut, the key that reads the sign by the
# way in (it shows at the sign); once the gate is open, the key that climbs out of the gate's slot
# and onto the step (it shows while the player stands against them).

QUEST = "2,0 Quest Completed"

# Ticks from the lever until the sinking gate has let the player down into its slot.
GATE_SINKS = 90


def room_loaded(state):
    if savegame_value("General", QUEST) == 1:
        sprite_door_open("Gate", True)
        control_hint_show("Up")
    else:
        control_hint_show("Select")


def sprite_greyswitch_pressed(identifier, orientation):
    if identifier == "Lever" and savegame_value("General", QUEST) != 1:
        savegame_set_key("General", QUEST, "1")
        sprite_greyswitch_set_state("Lever", 1)
        sprite_door_open("Gate", False)
        sprite_bell_ring("Gong")
        control_hint_delete()
        utility_delay(GATE_SINKS)


def utility_delay_callback():
    control_hint_show("Up")


def function_keypress(identifier):
    if identifier == "Switchworks Sign":
        dialog_show("Signs", "Switchworks", None)
'''

CASCADE_SCRIPT = '''\
# Room 3,0: the cascade. The dusk stone calls the twilight; the warp symbol leads out of it. The
# tutorial shows the key that climbs out of the basin at its wall.

# The cell above the warp symbol, where Quobb stands on it.
WAY_OUT = (18, 15)


def room_loaded(state):
    control_hint_show("Up")


def function_keypress(identifier):
    if identifier == "Dusk Stone" and not twilight_is_active():
        dialog_show("Signs", "Dusk", None)
        twilight_enter(20)


def sprite_warpsymbol_activated():
    effect_earthquake(20)
    dialog_show("Signs", "Warp", leave_the_dusk)


def leave_the_dusk(group, key, options):
    """Quobb leaves the dusk in a burst of light and stands on the warp symbol again, out of the
    twilight; it is also where a fall in this room brings Quobb back from now on."""
    savegame_set_key("General", "X Room", str(room_x()))
    savegame_set_key("General", "Y Room", str(room_y()))
    savegame_set_key("General", "X Position", str(WAY_OUT[0]))
    savegame_set_key("General", "Y Position", str(WAY_OUT[1]))
    game_trigger_death("Exit Twilight", 0)
'''

ROBOT_YARD_SCRIPT = '''\
# Room 4,0: the robot yard. Beyond its wall and its right edge lies the glade; the tutorial shows
# the key that climbs the wall while the player stands against it.


def room_loaded(state):
    control_hint_show("Up")
    if state == "Normal" and savegame_value("Story", "Yard Seen") != 1:
        savegame_set_key("Story", "Yard Seen", "1")
        debug_console("Little Hollowmere: the robot yard")
'''

GLADE_SCRIPT = '''\
# Room 5,0: the glade of the creatures. Beyond its right edge lies the meadow again.


def room_loaded(state):
    if state == "Normal" and savegame_value("Story", "Glade Seen") != 1:
        savegame_set_key("Story", "Glade Seen", "1")
        debug_console("Little Hollowmere: the glade")
'''
