// Animated objects made in memory for the object tests: no files, no GL.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "tests/support/test_picture.h"

// An animation table of one object type with its pictures, and instances of the type built as a
// generated constructor builds them.
class TestType {
public:
    // A direction of `frames` pictures of 4 x 4 pixels each, made for this test.
    void add_direction(int animation, int direction, int frames, int speed = 100, bool loops = false,
                       int back_to = 0)
    {
        table.add_direction(animation, direction, 0, speed, loops, back_to);
        for (int i = 0; i < frames; ++i)
            table.add_frame(animation, direction, &picture(4, 4).image);
    }

    TestPicture& picture(int width, int height, std::uint32_t fill = opaque_red, int hot_x = 0, int hot_y = 0)
    {
        return pictures.emplace_back(width, height, fill, hot_x, hot_y);
    }

    // Fills the missing directions first, as the generated constructors do once per type.
    std::unique_ptr<Active> make(int x = 0, int y = 0, bool box_only = false, int start_animation = 0)
    {
        if (!filled) {
            table.fill_missing_directions();
            filled = true;
        }
        auto active = std::make_unique<Active>("Walker", x, y, 7);
        active->animation_table = &table;
        active->box_only = box_only;
        active->animation = start_animation;
        active->init_collision();
        return active;
    }

    // The frame index of a picture of a direction, or -1.
    int frame_of(const Image* image, int animation, int direction) const
    {
        const Direction* record = (*table.find(animation))[direction];
        for (std::size_t i = 0; i < record->frames.size(); ++i)
            if (record->frames[i] == image)
                return int(i);
        return -1;
    }

    AnimationTable table;
    std::deque<TestPicture> pictures;  // stable addresses
    bool filled = false;
};
