// What the robot events share: the parts of one robot (linked by their robot id), the identity
// numbers that effects keep of the objects they follow, and the effects they make.
#pragma once

#include <unordered_map>

#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/qualifier_values.h"
#include "game/frames/frame3.h"

// The parts of every robot by robot id, each robot's in the order of its qualifier's instances,
// as the frame holds them when the index is made. A walk that looks up the parts of each robot
// it visits looks them up here: it costs what the parts count, not their square. Nothing that
// makes a part or changes a robot id may run while it is in use.
class RobotPartsIndex {
public:
    explicit RobotPartsIndex(Frame& frame);
    // The instances of the qualifier (sensors, engines or arms) that carry the robot id.
    const SelectionList& of(const int* qualifier, double robot_id) const;

private:
    // Keys compare as the doubles they are: -0 finds 0, and a part whose id is not a number is
    // found by no id.
    using ById = std::unordered_map<double, SelectionList>;
    ById sensors_, engines_, arms_;
};

// Runs the for-each walk over the selection, its bodies looking robots' parts up in an index made
// for it.
void run_event_foreach_over_robots(Frame3& frame, ForeachLoop loop, const SelectionList& selection);

// The instances of the qualifier (sensors, engines or arms) that carry the robot id.
SelectionList parts_of_robot(Frame3& frame, const int* qualifier, double robot_id);

// The number by which another object's value names the instance.
double identity_of(FrameObject* object);

// The heat seekers whose volley fires in this tick.
SelectionList firing_heat_seekers(Frame& frame);

// A new glow/smoke effect at the point, showing the animation.
Active* create_effect(Frame& frame, int x, int y, int layer, int animation);

// The scale of a new plasma, pulse or ghost bullet: 0.75 to 0.94 at random.
double random_bullet_scale();

// An exact comparison, as event conditions compare values.
inline bool has_value(const FrameObject* object, int index, double value)
{
    return value_of(object, index) == value;
}

// The robot events read and write the glow of a part in this shader parameter.
inline constexpr const char* hue_parameter = "fHue";

// A star sensor sees the player less than this many pixels off one of its lines.
inline constexpr int star_sensor_band = 16;

// A laser beam's picture is this many pixels long, unscaled.
inline constexpr double beam_picture_length = 128;
