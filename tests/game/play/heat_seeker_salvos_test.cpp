// A heat seeker whose room data fire without end: no reload time and a hundred missile pairs a
// salvo, of a missile kind that none of the four kinds is, or of the fastest kind. The room's
// missiles reach the bound of missiles alive that the game keeps in a room and never pass it in
// 1,000 ticks, the bound is named once, and those ticks cost the main thread's processor a small
// multiple of what the demo's own room costs it, where without the bound they grow tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/occurrences.h"
#include "tests/support/test_world.h"

namespace {

// The demo world's room of robots, whose heat seeker (high above the floor, on the right) fires
// only at a player who comes near it; the player resumes on the floor at the left.
constexpr int robots_room_x = 4;
constexpr const char* heat_seeker_robot = "Seeker";
constexpr int resume_column = 2, resume_row = 15;
constexpr int ticks_of_play = 1000;
// The game's bound of heat seeker missiles alive in a room, and the line that names it.
constexpr std::size_t most_missiles_alive = 500;
constexpr const char* bound_named =
    "A room holds at most 500 heat seeker missiles: its heat seekers fire no more until some are gone\n";
// Drawing the missiles and their bursts costs the main thread more than anything else in these
// ticks: at the bound they cost 4 to 8 times the demo room's (7 to 10 ms against 1.2 to 2 ms, a
// 60th of a second being 16.7 ms), the demo room's own varying that much with the machine's load.
// Without the bound, 200 more missiles a tick make them hundreds of times dearer.
constexpr double most_processor_time_of_demos = 15;

struct SalvoCase {
    double kind;
    const char* name;
};

void PrintTo(const SalvoCase& c, std::ostream* out)
{
    *out << "kind " << c.kind;
}

// The heat seeker sees the player always and fires a salvo every tick: 100 pairs of the kind.
void make_heat_seeker_fire_without_end(const WorldFolder& world, double kind)
{
    TestRoom room = room_of_world(world, robots_room_x, 0);
    INI robots("Robots", 0, 0, 0);
    robots.load_string(room.robots, false);
    auto& seeker = robots.data.at(heat_seeker_robot);
    seeker["Sub Sensor Type"] = "Null Sensor";
    seeker["Sub Sensor Value A"] = "1";
    seeker["Sub Sensor Line of Sight"] = "0";
    seeker["Arms Value A"] = "100";
    seeker["Arms Value B"] = "0";
    seeker["Arms Value C"] = std::to_string(kind);
    std::ostringstream out;
    robots.write_text(out);
    room.robots = out.str();
    add_room(world, robots_room_x, 0, room);
}

void enter_robots_room(PlaySession& play)
{
    ASSERT_TRUE(play.tick_until(
        [&] { return play.playing() && play.room() == std::to_string(robots_room_x) + ",0"; }, 300))
        << "the game never played in the robots' room";
}

PlayFigures undamaged_room_figures()
{
    WorldFolder world;
    resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    enter_robots_room(play);
    return play_and_measure(play, ticks_of_play);
}

std::size_t missiles_alive(Frame3& frame)
{
    const SelectionList& missiles = type_instances<HeatSeekerBullet_117>(frame);
    return std::count_if(missiles.begin(), missiles.end(), [](FrameObject* missile) { return !missile->destroying; });
}

class HeatSeekerSalvos : public testing::TestWithParam<SalvoCase> {};

TEST_P(HeatSeekerSalvos, KeepTheMissilesUnderTheBoundAndTheTicksNearTheDemos)
{
    const double kind = GetParam().kind;
    const PlayFigures undamaged = undamaged_room_figures();

    WorldFolder world;
    make_heat_seeker_fire_without_end(world, kind);
    resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    ASSERT_NO_FATAL_FAILURE(enter_robots_room(play));
    std::size_t most_missiles = 0;
    play.after_each_tick([&] {
        if (play.in_game_frame())
            most_missiles = std::max(most_missiles, missiles_alive(play.game_frame()));
    });
    const PlayFigures figures = play_and_measure(play, ticks_of_play);
    const std::string& printed = play.run().output();

    std::cout << "kind " << kind << ": at most " << most_missiles << " missiles alive; " << figures.total_cpu
              << " s of processor time in " << ticks_of_play << " ticks against " << undamaged.total_cpu
              << " s in the demo's room; longest tick " << figures.longest_cpu * 1000 << " ms against "
              << undamaged.longest_cpu * 1000 << " ms" << std::endl;
    EXPECT_EQ(figures.playing_ticks, ticks_of_play);
    EXPECT_EQ(most_missiles, most_missiles_alive) << "the salvos fill the room up to the bound, never past it";
    EXPECT_EQ(occurrences(printed, bound_named), 1) << printed;
    EXPECT_LT(figures.total_cpu, most_processor_time_of_demos * undamaged.total_cpu);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeatSeekerSalvos,
                         testing::Values(SalvoCase{9, "UnknownKind"}, SalvoCase{2, "FastestKind"}),
                         [](const testing::TestParamInfo<SalvoCase>& info) { return std::string(info.param.name); });

}  // namespace
