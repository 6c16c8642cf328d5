// A crowd of robots played in the robots room (room_shooters.h) until its shots fill the room up to
// the bound, then measured tick by tick as tick_figures.h says.
#pragma once

#include <cstddef>

#include "tests/game/play/room_shooters.h"

// Ticks in which the shots fill the room, and the ticks measured in each room.
constexpr int crowd_filling_ticks = 200, crowd_measured_ticks = 300;
// The game's bound of projectiles alive in a room.
constexpr std::size_t most_projectiles = 1000;

struct RoomFigures {
    double tick_cpu = 0, update_cpu = 0;  // seconds a tick: the whole tick, and its update alone
    std::size_t most_shots = 0, most_glows = 0, engines_at_start = 0, engines_at_end = 0;
    int playing_ticks = 0;
};

// Plays the robots room with the crowd, the player resumed out of reach of every shot: the ticks
// that fill it, then the measured ones.
RoomFigures play_crowd(const RobotCrowd& crowd);
