// Frame 4, "Jump To Game": silences every sound channel and after half a second starts the game
// frame again.
#pragma once

#include "engine/core/frame.h"

class Frame5 : public Frame {
public:
    explicit Frame5(GameManager* manager);
    void on_start() override;
    void handle_events() override;

    int stopped_for_run = -1;  // the run whose channels were stopped
};
