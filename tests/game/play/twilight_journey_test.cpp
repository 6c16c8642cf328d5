// The twilight of the cascade (room 3,0) played by keys from a game resumed at its dusk stone:
// Select reads the stone, whose line says to stand still on the warp symbol, and calls the
// twilight. Standing still on the symbol builds the exit glow until the way out opens: the
// scripts hear it, the line says so, the darkness is pushed back, and Quobb leaves the dusk
// through it and plays on. Left to run out, the twilight closes in and kills, and Quobb comes
// back where the game was resumed.
#include <gmock/gmock.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/value_steps.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_grid.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int cascade_x = 3, dusk_stone_column = 16, warp_symbol_column = 18, floor_row = 15;
// The exit glow and the darkness at their full, as the twilight counts them.
constexpr double full_glow = 240, full_darkness = 700;
// Quobb holds still on the ground in this animation.
constexpr int standing_still = 11;
// The symbol counts under a player whose position lies within this many pixels across.
constexpr int symbol_reach = 16;

class TwilightJourney : public ResumedPlay {
protected:
    void SetUp() override { resume_at(cascade_x, dusk_stone_column, floor_row); }

    template <typename Type>
    FrameObject* first() const
    {
        return first_instance<Type>(play_->game_frame());
    }
    double darkness() const { return value_of(first<TwilightBlackness_170>(), TwilightBlackness_170::darkness); }
    bool darkness_closed() const { return play_->group_on(group_twilight) && darkness() == full_darkness; }

    // Left and Right in turns, a third of a second each, until the condition holds after a tick;
    // false when it did not hold within `limit` ticks.
    bool walk_to_and_fro(const std::function<bool()>& condition, int limit)
    {
        const int left = play_->control_key("Left"), right = play_->control_key("Right");
        constexpr int stretch = 20;
        for (int turn = 0; turn * stretch < limit; ++turn) {
            const int key = turn % 2 ? right : left;
            play_->hold(key);
            const bool held = play_->tick_until(condition, stretch);
            play_->release(key);
            if (held)
                return true;
        }
        return false;
    }

    // Select in front of the dusk stone: its line is read, and the twilight has begun.
    void read_the_dusk_stone()
    {
        PlaySession& play = *play_;
        ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300));
        ASSERT_EQ(play.room(), "3,0");
        play.tap(play.control_key("Select"));
        ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog); }, 60)) << "the stone was not read";
        EXPECT_THAT(play.read_dialog(), ElementsAre("The light is going. Stand still on the warp symbol!"));
        ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_in_room_play); }, 60));
        ASSERT_TRUE(play.group_on(group_twilight)) << "the dusk stone calls the twilight";
        ASSERT_NE(first<TwilightExitGlow_177>(), nullptr);
    }
};

TEST_F(TwilightJourney, StandingStillOnTheWarpSymbolOpensTheWayOutOfTheDusk)
{
    ASSERT_NO_FATAL_FAILURE(read_the_dusk_stone());
    PlaySession& play = *play_;
    FrameObject* symbol = first<WarpSymbol_174>();
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->x, room_grid::middle_x(warp_symbol_column));

    // Right until Quobb stands on the symbol, then still.
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.player()->x >= symbol->x - symbol_reach; }, 120));
    play.release(right);
    ASSERT_TRUE(play.tick_until([&] { return static_cast<Active*>(play.player())->is_animation(standing_still); }, 60));
    EXPECT_LE(std::abs(play.player()->x - symbol->x), symbol_reach) << "stopped beside the symbol";

    // Four seconds of standing still build the glow to its full, and the way out opens.
    FrameObject* glow = first<TwilightExitGlow_177>();
    const std::size_t from = play.trace().size();
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog_popup); }, 300)) << "the way out never opened";
    EXPECT_THAT(play.lines_with("hook sprite_warpsymbol_activated", from), testing::SizeIs(1));
    EXPECT_EQ(value_of(glow, TwilightExitGlow_177::exit_charge), full_glow);
    EXPECT_EQ(transparency(glow), 0) << "the way out shines at its full";
    EXPECT_EQ(darkness(), 0) << "the darkness is pushed back";
    EXPECT_EQ(value_of(first<TwilightSight_169>(), TwilightSight_169::narrowing), 0) << "the view opens wide";
    EXPECT_THAT(play.read_dialog(), ElementsAre("The way out of the dusk opens."));

    // Through the way out: Quobb leaves the dusk in a burst of light and stands on the symbol,
    // out of the twilight, and plays on.
    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook room_loaded", from).empty() && play.playing(); },
                                300))
        << "Quobb never came out of the dusk";
    EXPECT_THAT(play.lines_with("hook death", from), ElementsAre(HasSubstr("hook death Exit Twilight")));
    EXPECT_THAT(play.lines_with("entered room", from),
                ElementsAre(HasSubstr(entered_at_cell("3,0", warp_symbol_column, floor_row))));
    EXPECT_FALSE(play.group_on(group_twilight));
    EXPECT_THAT(type_instances<TwilightBlackness_170>(play.game_frame()), IsEmpty()) << "the dusk is gone";
    play.ticks(60);
    EXPECT_THAT(play.lines_with("hook death", from), testing::SizeIs(1));
    EXPECT_TRUE(play.group_on(group_in_room_play));
    EXPECT_EQ(play.room(), "3,0");
}

TEST_F(TwilightJourney, LeftToRunOutTheTwilightKillsAndQuobbComesBackAtTheStone)
{
    ASSERT_NO_FATAL_FAILURE(read_the_dusk_stone());
    PlaySession& play = *play_;
    // Walking to and fro: the view narrows and, once the time is up, the darkness closes.
    const std::size_t from = play.trace().size();
    const auto died = [&] { return !play.lines_with("hook death", from).empty(); };
    bool closed = false;
    EXPECT_TRUE(walk_to_and_fro(
        [&] {
            closed = closed || darkness_closed();
            return died();
        },
        4000));
    EXPECT_TRUE(closed) << "the darkness closed before Quobb died";
    EXPECT_THAT(play.lines_with("hook death", from), ElementsAre(HasSubstr("hook death Twilight Timeout")));

    ASSERT_TRUE(play.tick_until([&] { return !play.lines_with("hook room_loaded", from).empty() && play.playing(); },
                                600));
    EXPECT_THAT(play.lines_with("hook room_loaded", from), ElementsAre(HasSubstr("hook room_loaded After Death")));
    EXPECT_THAT(play.lines_with("entered room", from),
                ElementsAre(HasSubstr(entered_at_cell("3,0", dusk_stone_column, floor_row))))
        << "at the dusk stone, where the game was resumed";
    EXPECT_FALSE(play.group_on(group_twilight));
    EXPECT_THAT(type_instances<TwilightBlackness_170>(play.game_frame()), IsEmpty()) << "the dusk is gone";
}

}  // namespace
