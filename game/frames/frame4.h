// Frame 3, "Error": shows the global string `error_message`. Reached from the start-up frame after
// a failed check (before any window exists) or from the running game.
#pragma once

#include "engine/core/frame.h"

class Frame4 : public Frame {
public:
    explicit Frame4(GameManager* manager);
    void on_start() override;
};
