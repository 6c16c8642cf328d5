// What the character's events share: the meaning of the character's values and the inputs,
// tuning values and facing of one tick.
#pragma once

#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

// Values of the character (Quobb_52).
enum CharacterValue : int {
    speed_x = 0,        // hundredths of a pixel per tick, positive to the right
    speed_y = 1,        // positive downward
    move_x = 2,         // pixels still to move; the fraction carries into the next tick
    move_y = 3,
    blocked_left = 4,   // 1 when the level lies one pixel beside, above or below
    blocked_right = 5,
    blocked_above = 6,
    blocked_below = 7,
    probe_first = 8,    // 8 to 12: overlap at y - 2 to y + 2 after a horizontal step
    probe_above = 9,
    probe_level = 10,
    probe_below = 11,
    probe_far_below = 12,
    on_level = 13,
    on_wall = 14,       // clinging to a wall
    step_x = 15,        // -1, 0 or 1: the step of one pass of the move loops
    step_y = 16,
    saved_animation = 17,
    saved_frame = 18,
    wall_leave = 19,    // 8 while clinging, then down by 1 per tick
    power_timer = 20,   // ticks of orb power left
    collided = 21,      // a move loop was blocked or stepped on a slope
    power_kind = 22,    // 0 flight, 1 sideways dash, 2 upward dash
    trail_colour = 23,
};

// The inputs, tuning and facing as the events of one tick read them.
class PlayerTick {
public:
    explicit PlayerTick(Frame3& frame)
        : frame_(frame), input_(first_instance<InputVariables_50>(frame)),
          settings_(first_instance<QuobbSettings_51>(frame)),
          variables_(first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame))
    {
    }

    SelectionList characters() const { return type_instances<Quobb_52>(frame_); }
    double input(int index) const { return input_ ? value_of(input_, index) : 0.0; }
    double setting(int index) const { return settings_ ? value_of(settings_, index) : 0.0; }
    double facing() const { return variables_ ? value_of(variables_, 9) : 0.0; }
    // The orb charge (above 0 while one is held) and its kind.
    FrameObject* orb() const { return variables_; }

private:
    Frame3& frame_;
    FrameObject* input_;
    FrameObject* settings_;
    FrameObject* variables_;
};
