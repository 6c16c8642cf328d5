// What the robot events share: the parts of one robot (linked by the robot id in value A), the
// identity numbers that effects keep of the objects they follow, and the effects they make.
#pragma once

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"

// The instances of the qualifier whose value A equals the robot id.
SelectionList parts_of_robot(Frame& frame, const int* qualifier, double robot_id);

// The number by which another object's value names the instance.
double identity_of(FrameObject* object);

// Positions and counts: event arithmetic truncates toward zero.
int whole(double value);

// A new glow/smoke effect at the point, showing the animation.
Active* create_effect(Frame& frame, int x, int y, int layer, int animation);

// An exact comparison, as event conditions compare values.
inline bool has_value(const FrameObject* object, int index, double value)
{
    return value_of(object, index) == value;
}

inline constexpr double degrees_per_radian = 57.29577951308232;

// The robot events read and write the glow of a part in this shader parameter.
inline constexpr const char* hue_parameter = "fHue";
