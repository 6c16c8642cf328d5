// The game's global values and strings, by name: the indexes into the frame's GlobalValues and
// GlobalStrings that the frames, the events and the script functions give a meaning. Indexes with
// no name here carry nothing the game reads. The defaults are set when the game (re)starts.
#pragma once

struct GlobalValue {
    enum Index : int {
        room_x = 0,  // the current room's x and y, as the room key names them
        room_y = 1,
        // Set to 1 before the steps of one event or script function, cleared by a step that fails;
        // the script functions leave it at its last value for the scripts to see.
        script_success = 2,
        ticks_in_room = 3,          // ticks of in-room play since the room loaded (0 at every load)
        high_quality_graphics = 4,  // 1 with the graphics setting "High Quality"
        show_hidden_objects = 5,    // 1 keeps room objects visible that are normally hidden
        // Scratch values of one loop or one pattern test: a music pattern's place in milliseconds
        // (6) and length (7), a probed creature's direction (6) and frame (7), a nearest distance
        // and its instance, a count. Value 6 also holds the handle of a script list while a script
        // function fills it.
        scratch_a = 6,
        scratch_b = 7,
        scratch_c = 8,
        frame_ticks = 9,            // +1 at the end of every pass of the loading and game frames; 0 at game start
        play_frame_rate = 11,       // the frame-rate limit of running play, frames per second
        default_world_mode = 12,    // 1 when the adventure and game mode are the world's defaults
        grid_origin_x = 13,         // the screen position of the room's 32-pixel tile grid, pixels
        grid_origin_y = 14,
        window_restored = 16,       // 1 once the game frame first ran in this process
    };
};

struct GlobalString {
    enum Index : int {
        world_folder = 0,        // the folder of the world's files, no trailing '/'
        adventure = 1,           // the adventure being played
        save_folder = 2,         // the per-user folder of saves and settings
        save_name = 3,           // "author - title, adventure": the save slot's file name
        game_mode = 4,           // "Game" plays from the save slots; other modes from default saves
        error_message = 5,       // the start-up error or stop message the error frame shows
        scratch_text = 6,        // a music pattern, or the "[identifier]" list of a script function
        platform_name = 9,       // names the platform's default-settings and keyboard files
        tutorial = 11,           // "Enabled" shows the control hints
        achievement_system = 12, // "Internal" keeps achievements in the save folder
        achievements_file = 13,  // the achievement save file's name in the save folder, no ".ini"
    };
};
