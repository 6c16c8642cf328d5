// Frame 0, "Tarnok & Initialization": loads the configuration and opens the window.
#pragma once

#include "engine/core/frame.h"

class Frame1 : public Frame {
public:
    explicit Frame1(GameManager* manager);
    void handle_events() override;
};
