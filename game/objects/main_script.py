# The game's main script. The engine runs it in the interpreter's main namespace at every start of
# the game frame. It turns the registered script functions into plain Python functions, compiles
# the world's global script and each room's script into modules of their own, and passes the
# game's events to the handlers those scripts define. A world script sees the exported functions,
# the two script proxies global_script and room_script, and the built-ins; nothing else here.

import types

import interface.functions
import script_translation


def load_external_function(name):
    # The registered function is looked up once, now; the wrapper keeps calling that one.
    external = getattr(interface.functions, name)

    def call(*arguments, **keywords):
        return external(*arguments, **keywords)

    call.__name__ = call.__qualname__ = name
    return call


debug_console = load_external_function("debug_console")
dialog_display = load_external_function("dialog_display")


class Dialog:
    group = None
    key = None
    callback = None
    arguments = None
    keywords = None


# The dialog in progress; it stays until the next dialog_show.
dialog = Dialog()


def dialog_show(group, key, callback, *arguments, **keywords):
    dialog.group = group
    dialog.key = key
    dialog.callback = callback
    dialog.arguments = arguments
    dialog.keywords = keywords
    dialog_display(group, key)


def dialog_callback(options):
    # Hook: the player has chosen the options of the dialog that dialog_show opened.
    if dialog.callback is not None:
        dialog.callback(dialog.group, dialog.key, options, *dialog.arguments, **dialog.keywords)


# Scripts open dialogs through dialog_show, never through dialog_display directly.
export_functions = [dialog_show, debug_console] + [load_external_function(name) for name in [
    # debug
    "debug_stop",
    # utilities
    "utility_delay", "utility_delay_cancel",
    # control
    "control_block", "control_unblock", "control_hint_show", "control_hint_delete",
    # overlay
    "overlay_set_transparency", "overlay_fade",
    # game
    "game_end", "game_trigger_death", "game_load", "game_exists", "game_erase", "game_mode",
    "game_adventure", "game_tutorial_is_enabled",
    # rooms
    "room_exists", "room_set", "room_x", "room_y",
    # borders
    "border_create",
    # map
    "map_refresh", "map_reveal", "map_target_refresh", "map_block", "map_unblock",
    "map_is_blocked", "map_horizontalpath_create", "map_verticalpath_create",
    # map room types
    "map_roomtype_set", "map_roomtype_unlock", "map_roomtype_reveal", "map_roomtype_delete",
    # map cursor
    "map_player_is_visible", "map_player_set_visibility", "map_player_x", "map_player_y",
    "map_player_move",
    # player
    "player_x_tile", "player_y_tile", "player_direction", "player_form", "player_transform",
    # savegame
    "savegame_save", "savegame_string", "savegame_value", "savegame_set_key",
    "savegame_delete_key", "savegame_delete_group", "savegame_delete_pattern",
    "savegame_list_groups", "savegame_list_keys",
    # inventory
    "inventory_refresh",
    # twilight
    "twilight_enter", "twilight_is_active",
    # fairy
    "fairy_create", "fairy_delete",
    # object
    "object_set_visibility",
    # effects
    "effect_earthquake",
    # sound
    "sound_fade", "sound_set_volume",
    # ambiance
    "ambiance_fade", "ambiance_set_volume",
    # music
    "music_add", "music_delete", "music_delete_all", "music_playoneshot",
    # overlay images
    "overlay_image_create", "overlay_image_delete",
    # achievements
    "achievement_system", "achievement_title", "achievement_list", "achievement_unlocked",
    "achievement_unlock",
    # sprites: all
    "sprite_list_identifiers", "sprite_delete",
    # sprites: bell
    "sprite_bell_ring",
    # sprites: door
    "sprite_door_open",
    # sprites: grey button
    "sprite_greyswitch_state", "sprite_greyswitch_set_state",
    # sprites: item
    "sprite_item_load_image", "sprite_item_pickup",
]]

# The authoring tool reads script_globals too: keep its name and contents.
script_globals = {function.__name__: function for function in export_functions}

SCRIPT_LIST = ["global_script", "room_script"]

# Script name to the module last made from that script.
cached_scripts = {}


class ScriptProxy:
    # Stands for the module that cached_scripts holds for a script name at the moment an attribute
    # is read, so a room script reaches the global script's current module, and the global script
    # the current room's.

    def __init__(self, name, scripts):
        object.__setattr__(self, "_name", name)
        object.__setattr__(self, "_scripts", scripts)

    def __getattribute__(self, attribute):
        name = object.__getattribute__(self, "_name")
        module = object.__getattribute__(self, "_scripts").get(name)
        if module is None:
            raise AttributeError("no %s has been loaded (reading %r)" % (name, attribute))
        return getattr(module, attribute)


script_proxies = {name: ScriptProxy(name, cached_scripts) for name in SCRIPT_LIST}


def script_save(name, data, file_name="<script>"):
    # Hook: compiles a world script (Python 2 source) into the module kept under the name. The
    # engine says where the text comes from, so that an error names that file and its line. When
    # the script fails to compile or run, the error goes to the engine, which prints it, and the
    # module of the earlier save of that name stays.
    code = script_translation.compile_script(data.replace("\r\n", "\n") + "\n", file_name)
    module = types.ModuleType(name)
    namespace = module.__dict__
    namespace.update(script_globals)
    namespace.update(script_proxies)
    namespace.update(script_translation.RUNTIME_NAMES)
    # The script runs in its module's own namespace, so what its functions change at module level
    # is what global_script and room_script read.
    exec(code, namespace)
    cached_scripts[name] = module
    return module


def script_call(function_name, *arguments, **keywords):
    # Hook: an event of the game. The global script's handler runs first, then the room script's;
    # an error in the global script's handler ends the event there. A script that has not loaded
    # (none yet, or its text failed, which was reported then) hears nothing.
    for name in SCRIPT_LIST:
        module = cached_scripts.get(name)
        if module is not None and hasattr(module, function_name):
            getattr(module, function_name)(*arguments, **keywords)
    return None
