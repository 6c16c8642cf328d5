// The game's five frames, built once and reused: 0 "Tarnok & Initialization", 1 "Load Images",
// 2 "Game", 3 "Error", 4 "Jump To Game".
#pragma once

#include "engine/core/game_manager.h"

FrameTable make_game_frames(GameManager& manager);
