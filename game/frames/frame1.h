// Frame 0, "Tarnok & Initialization": in its first tick it points the engine at the image bank,
// the shaders and the font, reads the configuration and the world's data files, chooses the
// per-user folder, opens the window, registers the sounds and goes on to the image preloader -
// or, when a check fails, stores the message in the global string `error_message` and goes to the
// error frame.
#pragma once

#include <string>

#include "game/frames/fast_loops.h"

class INI;

class Frame1 : public NamedLoopsFrame {
public:
    explicit Frame1(GameManager* manager);

    void on_start() override;
    void handle_events() override;

    // Bodies of the frame's fast loops, each a no-op once the start-up has ended.
    void loop_create_reversed_aliases();
    void loop_merge_dialog_files();
    void loop_load_sound_file();
    void loop_count_sounds();
    void loop_count_sound_files();

    bool group_startup = false;  // the frame's one event group: the start-up still has to run
    int font_loaded_for_run = -1;  // the run for which the font was last loaded

private:
    // The frame's INI holder of the type; null, after the engine's "invalid instance count" line,
    // when there is none.
    INI* ini(int type_id);
    // True when every holder exists; each missing one is reported. The steps of the sequence
    // below run only after this check.
    bool holders_present();
    std::string world() const;
    std::string platform() const;
    // Runs the sequence; false when a check stopped it (the error exit has been taken).
    bool run_startup();
    void choose_user_folder();
    void prepare_user_files();
    void register_sounds();
    void fail(const std::string& message);
};
