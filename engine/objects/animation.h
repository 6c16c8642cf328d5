// Animation tables: per object type, each animation id holds 32 direction slots, and each
// direction its pictures in play order with its speed and looping rule.
//
// A type builds its table once, on its first construction, and keeps it for the whole run; every
// instance of the type points to it. Directions and pictures are never copied: slots filled from
// a neighbour share its record, and frames point to static image-bank records.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

class Image;

struct Direction {
    Direction(int direction_index, int minimum, int maximum, bool loop, int back_to)
        : index(direction_index), minimum_speed(minimum), maximum_speed(maximum), back_to_frame(back_to),
          loops(loop)
    {
    }

    int index;          // the direction it was made for; kept, not read in play
    int minimum_speed;  // kept, not read in play
    int maximum_speed;  // added to the animation counter every tick; 100 = one picture per tick
    int back_to_frame;  // where a looping direction continues after its last frame
    bool loops;         // otherwise the last frame stays
    std::vector<Image*> frames;
};

class AnimationTable {
public:
    static constexpr int direction_count = 32;
    using Slots = std::array<Direction*, direction_count>;  // null = no direction

    // The animation's slots; an absent animation gets 32 empty slots first.
    Slots& operator[](int animation) { return animations[animation]; }
    // The animation's slots without inserting, or null.
    const Slots* find(int animation) const;

    // Stores a new direction in its slot (a slot given twice keeps the last). A direction outside
    // 0-31 is ignored.
    void add_direction(int animation, int direction, int minimum_speed, int maximum_speed, bool loops,
                       int back_to_frame);
    // Appends a picture to a direction made before; ignored when the slot holds none.
    void add_frame(int animation, int direction, Image* image);
    // Gives every empty slot of every animation the nearest direction present before this pass
    // (see find_nearest_direction).
    void fill_missing_directions();

    std::map<int, Slots> animations;  // ascending animation id

private:
    std::vector<std::unique_ptr<Direction>> directions_;  // every record made, for the table's life
};

// The record nearest to the slot in the snapshot: slot + 1, slot - 1, slot + 2, slot - 2 ... (modulo
// 32), so that at equal distance the higher direction wins. With no record in any other slot it
// prints "Could not find direction (fatal error)" and gives null.
Direction* find_nearest_direction(int slot, const AnimationTable::Slots& snapshot);
