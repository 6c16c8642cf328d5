/*
 * Stops the sound channels on the first handle_events of each run, then requests frame 2 once
 * timer reaches 0.5.
 */
#include "game/frames/frame5.h"

#include "engine/audio/media.h"

Frame5::Frame5(GameManager* manager)
    : Frame("Jump To Game", logical_width, logical_height, Color(0, 0, 0, 255), 4, manager)
{
}

void Frame5::on_start()
{
    add_layer(1.0, 1.0, true);
}

void Frame5::handle_events()
{
    // The initial -1 matches no ordinary run number, and a changed run_count makes the stop happen
    // again.
    if (run_count != stopped_for_run) {
        stopped_for_run = run_count;
        if (media)
            media->stop_all_channels();
    }
    if (timer >= 0.5)
        next_frame = 2;
}
