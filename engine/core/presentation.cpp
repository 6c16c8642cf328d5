#include "engine/core/game_manager.h"
#include "engine/core/host_window.h"

void GameManager::create_window(bool full_screen)
{
    if (window_open)
        return;
    fullscreen = full_screen;
    window_open = true;
    window.open(full_screen);
}

void GameManager::draw()
{
    if (!window_open)
        return;
}
