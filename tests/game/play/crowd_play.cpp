#include "tests/game/play/crowd_play.h"

#include <algorithm>
#include <string>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/test_world.h"

namespace {

// Where the player resumes: on the floor at the room's left edge, out of reach of every shot.
constexpr int resume_column = 2, resume_row = 15;
// The number of robot engines in the room that are not being destroyed.
std::size_t engines_alive(Frame3& frame)
{
    return std::ranges::count_if(frame.qualifier_instances(qualifier_engines),
                                 [](FrameObject* engine) { return !engine->destroying; });
}

// The glows of the room that are not being destroyed.
std::size_t glows_alive(Frame3& frame)
{
    return std::ranges::count_if(type_instances<GlowSmokeEffect_55>(frame),
                                 [](FrameObject* glow) { return !glow->destroying; });
}

}  // namespace

RoomFigures play_crowd(const RobotCrowd& crowd)
{
    WorldFolder world;
    add_robots(world, crowd);
    resume_game_at(world, robots_room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    RoomFigures figures;
    const std::string room = std::to_string(robots_room_x) + ",0";
    EXPECT_TRUE(play.tick_until([&] { return play.playing() && play.room() == room; }, 300))
        << "the game never played in the room";
    if (!play.in_game_frame())
        return figures;
    figures.engines_at_start = engines_alive(play.game_frame());
    play.after_each_tick([&] {
        if (play.in_game_frame()) {
            figures.most_shots = std::max(figures.most_shots, shots_alive(play.game_frame()));
            figures.most_glows = std::max(figures.most_glows, glows_alive(play.game_frame()));
        }
    });
    play.ticks(crowd_filling_ticks);
    const PlayFigures measured = play_and_measure(play, crowd_measured_ticks);
    figures.tick_cpu = measured.total_cpu / crowd_measured_ticks;
    figures.update_cpu = measured.total_update_cpu / crowd_measured_ticks;
    figures.playing_ticks = measured.playing_ticks;
    figures.engines_at_end = play.in_game_frame() ? engines_alive(play.game_frame()) : 0;
    return figures;
}
