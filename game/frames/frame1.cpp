#include "game/frames/frame1.h"

#include "engine/core/game_manager.h"

Frame1::Frame1(GameManager* manager)
    : Frame("Tarnok & Initialization", 930, 524, Color(0, 0, 0, 255), 0, manager)
{
}

void Frame1::handle_events()
{
    manager->create_window(false);
}
