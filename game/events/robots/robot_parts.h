// What the robot events share: the parts of one robot (linked by their robot id), the identity
// numbers that effects keep of the objects they follow, and the effects they make.
#pragma once

#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/qualifier_values.h"

// The instances of the qualifier that carry the robot id.
SelectionList parts_of_robot(Frame& frame, const int* qualifier, double robot_id);

// The number by which another object's value names the instance.
double identity_of(FrameObject* object);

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
