// Fireflies (Firefly_151) jitter about their home point on a damped spring: every tick each speed
// gets a random kick, a pull toward home as strong as the distance from it, and a damping; the
// movement steps of in-room play move them. A firefly flickers in height, stretches with its
// speed and points along its flight.
#include <cmath>

#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/creatures/creature_objects.h"
#include "game/frames/frame3.h"

namespace {

using Firefly = Firefly_151;

// The softness is counted in tenths, the damping in per cent.
constexpr double softness_unit = 10, percent = 100;
// Flicker of the height, and the stretch of the length: 1 at this speed and below, up to the
// longest stretch at the fastest speed (hundredths of a pixel per tick).
constexpr float height_min = 0.2f, height_max = 1.3f;
constexpr float stretch_from_speed = 300, stretch_full_speed = 2000, stretch_longest = 3.5f;

double value(const FrameObject* firefly, int index)
{
    return value_of(firefly, index);
}

void add(FrameObject* firefly, int index, double amount)
{
    set_value(firefly, index, value(firefly, index) + amount);
}

// The pull along one axis: the whole pull, away from the side on which home lies below the
// position, toward it otherwise (so a firefly level with home on that axis is pushed the positive
// way).
double pull(double home, double position, double strength)
{
    // Home and position compared as they are: as floats, far from the screen, two places a few
    // pixels apart could compare equal and push the firefly away from home.
    return static_cast<float>(home < position ? -strength : strength);
}

}  // namespace

void Frame3::events_fireflies()
{
    const SelectionList& fireflies = type_instances<Firefly>(*this);
    for (FrameObject* firefly : fireflies) {
        const double dx = value(firefly, Firefly::home_x) - firefly->x, dy = value(firefly, Firefly::home_y) - firefly->y;
        set_value(firefly, Firefly::home_distance, std::sqrt(dy * dy + dx * dx));
    }
    const auto jitter = [](FrameObject* firefly) {
        return static_cast<float>(value(firefly, Firefly::jitter));
    };
    for_each_action(
        fireflies, [&](FrameObject* f) { add(f, Firefly::speed_x, random_float_range(-jitter(f), jitter(f))); },
        [&](FrameObject* f) { add(f, Firefly::speed_y, random_float_range(-jitter(f), jitter(f))); });
    for (FrameObject* firefly : fireflies) {
        const double strength = value(firefly, Firefly::home_distance) / (value(firefly, Firefly::softness) / softness_unit);
        add(firefly, Firefly::speed_x, pull(value(firefly, Firefly::home_x), firefly->x, strength));
        add(firefly, Firefly::speed_y, pull(value(firefly, Firefly::home_y), firefly->y, strength));
    }
    for (FrameObject* firefly : fireflies) {
        const double kept_share = value(firefly, Firefly::damping) / percent;
        set_value(firefly, Firefly::speed_x, kept_share * value(firefly, Firefly::speed_x));
        set_value(firefly, Firefly::speed_y, kept_share * value(firefly, Firefly::speed_y));
    }
    const auto speed = [](FrameObject* f) {
        return std::sqrt(value(f, Firefly::speed_y) * value(f, Firefly::speed_y) +
                         value(f, Firefly::speed_x) * value(f, Firefly::speed_x));
    };
    for_each_action(
        fireflies, [](FrameObject* f) { as_active(f)->set_y_scale(random_float_range(height_min, height_max)); },
        [&](FrameObject* f) {
            as_active(f)->set_x_scale(map_range(static_cast<float>(speed(f)), stretch_from_speed, stretch_full_speed,
                                                1, stretch_longest, true));
        },
        [](FrameObject* f) {
            as_active(f)->set_angle(atan2_degrees(value(f, Firefly::speed_y), -value(f, Firefly::speed_x)));
        });
    end_group(group_fireflies);
}
