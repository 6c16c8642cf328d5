// What the character's events share: the inputs, tuning values and facing of one tick. The
// character's values are named in its type, Quobb_52.
#pragma once

#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

// The running orb power of a character (Quobb_52::power_kind).
constexpr double power_flight = 0, power_dash = 1, power_dash_up = 2;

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
    // A value of InputVariables_50, named there.
    double input(int index) const { return input_ ? value_of(input_, index) : 0.0; }
    // A value of QuobbSettings_51, named there.
    double setting(int index) const { return settings_ ? value_of(settings_, index) : 0.0; }
    double facing() const { return variables_ ? value_of(variables_, CommonPlayerVariablesResettedOnDeath_69::facing) : 0.0; }
    // The orb charge (above 0 while one is held) and its kind.
    FrameObject* orb() const { return variables_; }

private:
    Frame3& frame_;
    FrameObject* input_;
    FrameObject* settings_;
    FrameObject* variables_;
};
