// The rules of the event list: group gates, switching groups off from inside them, and the
// re-test after loops and script hooks. Each case runs small groups of recorded events.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/events/game_frame_test.h"

namespace {

using testing::ElementsAre;

// The tests call the frame's group functions directly and run no game pass after the set-up.
// Events push texts into one list, which therefore shows both what ran and in what order.
class EventList : public GameFrameTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since it creates the frame whose flags are cleared
        // here. With all flags at 0, a test's gates depend only on the groups that it switches on
        // itself.
        GameFrameTest::SetUp();
        frame().group_flags.fill(0);
    }

    // Runs an outer group holding an inner group, the way handle_events runs its top level.
    void run_outer(const std::function<void()>& inner_events, const std::function<void()>& after_inner)
    {
        frame().run_group(outer, [&] {
            events.push_back("outer first");
            // A false result means that the leap goes past the outer group as well, so its lambda
            // must return at once. An inner group that was off, or that ended only itself, gives
            // true.
            if (!frame().run_group(inner, inner_events))
                return;
            after_inner();
            if (frame().leaving_group())
                return;
            events.push_back("outer last");
        });
        // Pushed outside the gate, so this text ends the list however the groups were left.
        events.push_back("after outer");
    }

    const Frame3Group outer = group_player;
    const Frame3Group inner = group_player_movement;
    std::vector<std::string> events;
};

// The inner flag alone is not enough: the inner group's run_group call stands in the outer group's
// lambda, which is not called here.
TEST_F(EventList, AGroupThatIsOffIsSkippedWithItsInnerGroups)
{
    frame().group_flags[inner] = 1;
    run_outer([&] { events.push_back("inner"); }, [] {});
    EXPECT_THAT(events, ElementsAre("after outer"));
}

TEST_F(EventList, AnInnerGroupThatIsOffLeavesTheOuterGroupRunning)
{
    frame().group_flags[outer] = 1;
    run_outer([&] { events.push_back("inner"); }, [] {});
    EXPECT_THAT(events, ElementsAre("outer first", "outer last", "after outer"));
}

TEST_F(EventList, AnEventThatSwitchesItsOwnGroupOffFinishesAndSkipsTheRestOfTheGroup)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    auto inner_events = [&] {
        // end_group does not interrupt the event that calls it. The next push still happens, and
        // only the leaving_group test after it skips the remaining events.
        frame().end_group(inner);
        events.push_back("rest of the event");
        if (frame().leaving_group())
            return;
        events.push_back("next inner event");
    };
    run_outer(inner_events, [] {});
    EXPECT_THAT(events, ElementsAre("outer first", "rest of the event", "outer last", "after outer"));
    events.clear();
    // The flag stays off after the first run, so this time the inner lambda is not entered and
    // "rest of the event" is missing.
    run_outer(inner_events, [] {});
    EXPECT_THAT(events, ElementsAre("outer first", "outer last", "after outer"));
}

TEST_F(EventList, SwitchingOffTheOwnGroupFirstGoesOnInTheOuterGroup)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    run_outer(
        [&] {
            // The first end_group decides where the leap lands, here at the end of the inner
            // group. The second call still clears the outer flag, but the outer group finishes
            // this run.
            frame().end_group(inner);
            frame().end_group(outer);
        },
        [] {});
    EXPECT_THAT(events, ElementsAre("outer first", "outer last", "after outer"));
    EXPECT_FALSE(frame().flag_is_set(outer));
}

TEST_F(EventList, SwitchingOffTheOuterGroupFirstLeavesIt)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    run_outer(
        [&] {
            // In this order the leap already goes to the end of the outer group, and ending the
            // inner group afterwards does not shorten it. So "outer last" is missing.
            frame().end_group(outer);
            frame().end_group(inner);
        },
        [] {});
    EXPECT_THAT(events, ElementsAre("outer first", "after outer"));
}

TEST_F(EventList, AGroupSwitchedOnByAnEarlierEventRunsInTheSamePass)
{
    frame().group_flags[outer] = 1;
    run_outer([&] { events.push_back("inner"); }, [] {});
    events.clear();
    frame().run_group(outer, [&] {
        // The gate reads the flag when run_group is reached, not at the start of the pass, so
        // switching a group on takes effect for the groups that follow.
        frame().activate_group(inner);
        frame().run_group(inner, [&] { events.push_back("inner"); });
    });
    EXPECT_THAT(events, ElementsAre("inner"));
}

TEST_F(EventList, SwitchingOffAGroupThatIsNotRunningChangesNothingInThisPass)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    run_outer([&] { events.push_back("inner"); }, [&] {
        frame().end_group(inner);  // already passed in this pass
        events.push_back("after switching");
    });
    EXPECT_THAT(events, ElementsAre("outer first", "inner", "after switching", "outer last", "after outer"));
}

TEST_F(EventList, ALoopThatSwitchesOffAnOuterGroupIsFollowedByALeap)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    run_outer(
        [&] {
            // The loop's body switches the outer group off, as a body does: the flag only.
            frame().run_event_loop(FastLoop::render_y_tile, 3, [&] {
                // Clearing the flag does not break the loop: all three passes run. The groups are
                // tested again only after the loop, and the leap then skips the rest of both
                // groups although the inner flag is still on.
                frame().deactivate_group(outer);
                events.push_back("pass");
            });
            if (frame().leaving_group())
                return;
            events.push_back("after the loop");
        },
        [&] { events.push_back("rest of the outer group"); });
    EXPECT_THAT(events, ElementsAre("outer first", "pass", "pass", "pass", "after outer"));
}

TEST_F(EventList, AScriptHookIsFollowedByTheReTest)
{
    frame().group_flags[outer] = frame().group_flags[inner] = 1;
    // This replaces the scripts' own script_call, so the hook below runs control_block, which
    // switches the controls group off from Python, inside the running group.
    ASSERT_TRUE(exec_python("import interface.functions as f\n"
                            "def script_call(*args):\n"
                            "    f.control_block()\n"));
    frame().group_flags[group_player_controls] = 1;
    frame().run_group(group_player_controls, [&] {
        frame().call_script_hook("test", 1);
        events.push_back(frame().leaving_group() ? "leaving" : "staying");
    });
    EXPECT_THAT(events, ElementsAre("leaving"));
    EXPECT_FALSE(frame().leaving_group());  // the leap ends at the end of that group
}

}  // namespace
