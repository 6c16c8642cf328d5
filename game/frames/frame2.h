// Frame 1, "Load Images": loads the pictures listed in the world's "Cache.ini" into the image
// cache, 16 per tick with the frame limit raised so that the loop does not sleep, shows the
// progress, restores the frame limit and two ticks later goes on to the game frame.
#pragma once

#include "game/frames/fast_loops.h"

class INI;

class Frame2 : public NamedLoopsFrame {
public:
    explicit Frame2(GameManager* manager);

    void on_start() override;
    void handle_events() override;
    // The body of the fast loop "Cache Image".
    void loop_cache_image();

    bool group_preload = false;    // parent of the loading group
    bool group_countdown = false;  // the two ticks after the last picture
    bool group_loading = false;
    bool once_raise_rate = false;
    bool once_load_cache = false;
    int started_for_run = -1;  // the run whose start events have run

private:
    // The frame's list of pictures; null, after the engine's "invalid instance count" line, when
    // its holder is missing.
    INI* cache();
    int cached_count();
};
