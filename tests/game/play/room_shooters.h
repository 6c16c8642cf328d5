// The demo world's shooters made to fire without end, on a copy of the world: a robot of the robots
// room given arms of any kind with any values, and the cascade's shape shifter shooting every
// tick; and the count of the shots that robots and creatures have in the air.
#pragma once

#include <cstddef>
#include <vector>

#include "game/frames/frame3.h"
#include "tests/support/test_world.h"

// The demo world's room of robots, and the robot of it that stands at the room's far right.
constexpr int robots_room_x = 4;
constexpr const char* far_right_robot = "Seeker";

// The robots room's far-right robot sees the player always and gets the arms ("Pulse", "Heat
// Seeker") with their values A, B and C.
void arm_robot(const WorldFolder& world, const char* arms, double a, double b, double c);
// The robots room's far-right robot stands in the cell (column, row) of the room.
void move_far_right_robot(const WorldFolder& world, int column, int row);
// A crowd of robots for the robots room: each stands still with the arms ("Chaos Laser", "Pulse")
// and their values A, B and C, and its arms see the player always, or never.
struct RobotCrowd {
    int count;
    const char* arms;
    double a, b, c;
    bool seeing = true;
};
// Adds the crowd to the robots room. The robots stand in the room's top-right corner, several to a
// cell, further than a laser beam reaches from a player on the floor at the room's left edge.
void add_robots(const WorldFolder& world, const RobotCrowd& crowd);

// A cell of a room's tile grid.
struct RoomCell {
    int column, row;
};
// Every cell of the rows, row by row, all 31 columns of the room's width.
std::vector<RoomCell> cells_of_rows(int first_row, int rows);
// Adds to the robots room a robot standing still in each of the cells, its sensors blind and its
// arms of the kind (one the game does not know, such as "None", makes none: that robot never dies).
// Their robot ids count from the first.
constexpr int first_still_robot_id = 2000;
void add_robots_in_cells(const WorldFolder& world, const std::vector<RoomCell>& cells, const char* arms);
// Adds to the robots room a lava sprite filling each of the cells.
void add_lava(const WorldFolder& world, const std::vector<RoomCell>& cells);

// The cascade's shape shifter notices the player anywhere in the room and shoots every tick a
// bullet that stays where it was shot.
void make_shape_shifter_shoot_every_tick(const WorldFolder& world);

// The shots of robots and creatures alive in the frame: not queued for destruction.
std::size_t shots_alive(Frame3& frame);
