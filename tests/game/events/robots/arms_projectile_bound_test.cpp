// Robot arms of every kind in a room one projectile short of its bound of 1,000 alive: each fires
// what fits and no more, tick after tick, and the bound is named once.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "game/events/event_list/room_projectiles.h"
#include "tests/game/events/robots/robot_fixture.h"
#include "tests/support/occurrences.h"

namespace {

class ArmsAtTheBound;

struct ArmsCase {
    const char* name;
    FrameObject* (*place_arms)(ArmsAtTheBound& test);  // arms that see the player, loaded
    int shot_type;
    std::size_t first_shots;  // of the shots it fires in its first tick, those that fit
};

void PrintTo(const ArmsCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArmsAtTheBound : public RobotTest, public testing::WithParamInterface<ArmsCase> {
public:
    ArmsAtTheBound() { start_in_set_up = false; }

    // Arms of the type in the middle of the room that see the player, with the values given.
    template <typename Arms>
    FrameObject* arms(std::initializer_list<std::pair<int, double>> values)
    {
        FrameObject* made = set_values(place<Arms>(300, 300), {{Arms::signal, 1}});
        return set_values(made, values);
    }

protected:
    std::size_t alive(int type_id)
    {
        std::size_t count = 0;
        for (FrameObject* object : frame().instances_of(type_id))
            count += object->destroying ? 0 : 1;
        return count;
    }
    std::size_t projectiles_alive()
    {
        std::size_t count = 0;
        for (const int* type = qualifier_room_projectiles; *type != 0; ++type)
            count += alive(*type);
        return count;
    }
};

// Each kind fires again as soon as it may: the guns and the pulse arms do not reload, the heat
// seeker fires two pairs, the laser's burst has no delay.
const ArmsCase arms_cases[] = {
    {"DoublePlasma",
     [](ArmsAtTheBound& t) { return t.arms<DoublePlasmaArms_30>({{DoublePlasmaArms_30::bullet_speed, 300}}); },
     PlasmaPulseBullet_33::type_id, 1},
    {"GhostCannon",
     [](ArmsAtTheBound& t) { return t.arms<GhostCannonArms_104>({{GhostCannonArms_104::bullet_speed, 300}}); },
     GhostBullet_103::type_id, 1},
    {"Laser", [](ArmsAtTheBound& t) { return t.arms<LaserArms_71>({{LaserArms_71::burst_shots, 1e9}}); },
     LaserBullet_72::type_id, 1},
    {"ChaosLaser", [](ArmsAtTheBound& t) { return t.arms<ChaosLaserArms_82>({{ChaosLaserArms_82::turn_step, 20}}); },
     LaserBullet_72::type_id, 1},
    {"Electric", [](ArmsAtTheBound& t) { return t.arms<ElectricArms_88>({}); }, ElectricBullet_89::type_id, 1},
    // Sixteen bullets, one of which fits.
    {"Pulse", [](ArmsAtTheBound& t) { return t.arms<PulseArms_113>({{PulseArms_113::bullet_speed, 100}}); },
     PlasmaPulseBullet_33::type_id, 1},
    // A pair fits whole or not at all.
    {"HeatSeeker", [](ArmsAtTheBound& t) { return t.arms<HeatSeeker_116>({{HeatSeeker_116::volley_pairs, 2}}); },
     HeatSeekerBullet_117::type_id, 0},
};

TEST_P(ArmsAtTheBound, FireWhatFitsAndNoMore)
{
    const ArmsCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(play_room());
    // The room's other projectiles: drops, which the robot events leave where they are.
    for (int n = 0; n < 999; ++n)
        ASSERT_NE(place<DropAndShapeShifterBullet_98>(100, 100), nullptr);
    c.place_arms(*this);
    testing::internal::CaptureStdout();
    for (int tick = 0; tick < 30; ++tick) {
        set_room_tick(300 + 3 * tick);  // electric arms spark on the ticks that are multiples of 3
        robot_events();
        if (tick == 0) {
            EXPECT_EQ(alive(c.shot_type), c.first_shots);
        }
        EXPECT_LE(projectiles_alive(), 1000u) << "tick " << tick;
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(alive(DropAndShapeShifterBullet_98::type_id), 999u);
    EXPECT_EQ(occurrences(printed, "A room holds at most 1000 projectiles"), 1) << printed;
}

INSTANTIATE_TEST_SUITE_P(Robots, ArmsAtTheBound, testing::ValuesIn(arms_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
