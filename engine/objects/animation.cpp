/*
 * Stores each type's directions and finds the record for a slot. The table owns every record
 * through directions_, while the slots hold plain pointers, so several slots can share one record.
 */
#include "engine/objects/animation.h"

#include <iostream>

namespace {

bool valid_direction(int direction)
{
    return direction >= 0 && direction < AnimationTable::direction_count;
}

}  // namespace

const AnimationTable::Slots* AnimationTable::find(int animation) const
{
    auto found = animations.find(animation);
    return found == animations.end() ? nullptr : &found->second;
}

void AnimationTable::add_direction(int animation, int direction, int minimum_speed, int maximum_speed, bool loops,
                                   int back_to_frame)
{
    if (!valid_direction(direction))
        return;
    // The record is held by unique_ptr, so its address stays valid for the slots when the vector
    // grows. A record replaced in its slot stays owned here.
    directions_.push_back(std::make_unique<Direction>(direction, minimum_speed, maximum_speed, loops, back_to_frame));
    (*this)[animation][direction] = directions_.back().get();
}

void AnimationTable::add_frame(int animation, int direction, Image* image)
{
    auto found = animations.find(animation);
    if (found == animations.end() || !valid_direction(direction))
        return;
    if (Direction* record = found->second[direction])
        record->frames.push_back(image);
}

void AnimationTable::fill_missing_directions()
{
    for (auto& [animation, slots] : animations) {
        // Filled slots never serve as sources: the search reads the slots as they were before.
        const Slots snapshot = slots;
        for (int slot = 0; slot < direction_count; ++slot)
            if (!slots[slot])
                slots[slot] = find_nearest_direction(slot, snapshot);
    }
}

Direction* find_nearest_direction(int slot, const AnimationTable::Slots& snapshot)
{
    constexpr int count = AnimationTable::direction_count;
    // Brings any slot into 0-31, negative ones included: -1 gives 31.
    slot = (slot % count + count) % count;
    // Half the circle reaches every other slot. From slot 30, distance 3 looks at 33 % 32 = 1 and
    // then at 27.
    for (int distance = 1; distance <= count / 2; ++distance) {
        if (Direction* above = snapshot[(slot + distance) % count])
            return above;
        if (Direction* below = snapshot[(slot - distance + count) % count])
            return below;
    }
    std::cout << "Could not find direction (fatal error)" << std::endl;
    return nullptr;
}
