/*
 * Drives a GameManager through construction, frame switches, input and its main loop, with a fake
 * clock and a fake window in place of real ones. Tests script the frames: a callback placed in a
 * ScriptedFrame runs inside the manager's own update, set_frame or run, where it requests a
 * switch, quits, moves the clock or opens the window. The order is therefore to set the callbacks
 * first, then call the manager, then read the counters. Frame 0 has already started when a test
 * body begins, because the manager's constructor starts it.
 */
#include "engine/core/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/audio/media.h"
#include "engine/core/frame.h"
#include "tests/support/fake_host.h"
#include "tests/support/occurrences.h"

namespace {

// A frame whose start and events are set by the test.
class ScriptedFrame : public Frame {
public:
    // The coordinates that MouseMapping expects lie on this same 930 by 524 scale.
    ScriptedFrame(int index, GameManager& manager)
        : Frame("Frame " + std::to_string(index), 930, 524, Color(0, 0, 0, 255), index, &manager)
    {
    }
    void on_start() override
    {
        ++starts;
        // run_count changes when a frame is left, so its value at the moment of each start is kept
        // for later comparison.
        start_run_counts.push_back(run_count);
        if (start_action)
            start_action(*this);
    }
    void handle_events() override
    {
        // Counted before the action runs: in tick 3 the action reads events == 3, which lets
        // quit_after stop in exactly the tick it was given.
        ++events;
        if (event_action)
            event_action(*this);
    }

    int starts = 0, events = 0;
    std::vector<int> start_run_counts;
    std::function<void(ScriptedFrame&)> start_action, event_action;
};

class GameManagerTest : public testing::Test {
protected:
    // The lambda gives the manager a ScriptedFrame for each index from 0 to frame_count - 1, which
    // is what makes the cast in frame() valid.
    GameManagerTest()
        : manager(window, clock, [](GameManager& m) {
              FrameTable table;
              for (int i = 0; i < frame_count; ++i)
                  table[i] = std::make_unique<ScriptedFrame>(i, m);
              return table;
          })
    {
    }

    // The result of frame_at is dereferenced without a check, so index must name a frame in the
    // table.
    ScriptedFrame& frame(int index) { return static_cast<ScriptedFrame&>(*manager.frame_at(index)); }

    // Members are built in the order of declaration and the manager's constructor takes the window
    // and the clock, so both must stand above it. They are also destroyed after it.
    FakeClock clock;
    FakeWindow window;
    GameManager manager;
};

TEST_F(GameManagerTest, ConstructionStartsFrameZeroWithDefaults)
{
    EXPECT_EQ(manager.current_frame, &frame(0));
    EXPECT_EQ(frame(0).starts, 1);
    EXPECT_EQ(manager.fps_limiter.limit, 60);
    EXPECT_EQ(global_manager, &manager);
    EXPECT_EQ(frame(0).global_values, manager.global_values.get());
    EXPECT_EQ(manager.global_values->size(), 17u);
    EXPECT_EQ(manager.global_strings->size(), 14u);
    // Constructing the manager opens no window, which is why the loop tests set the flags
    // themselves through open_window.
    EXPECT_FALSE(manager.window_open);
}

TEST(GlobalDefaults, ValuesAndStrings)
{
    GlobalValues values;
    GlobalStrings strings;
    set_default_globals(values, strings);
    for (int i = 0; i < 17; ++i) {
        // Slot 11 holding 60 matters again in RestartGivesFreshGlobalsAndFrameZero, which
        // overwrites it with 500 and expects the default back.
        double expected = i == 11 ? 60.0 : i == 13 ? -31.0 : i == 14 ? -26.0 : 0.0;
        EXPECT_EQ(values.get(i), expected) << "global value " << i;
    }
    for (int i = 0; i < 14; ++i) {
        std::string expected = i == 10 ? "Vextil\\Quobb Hollowmere" : i == 12 ? "Internal" : "";
        EXPECT_EQ(strings.get(i), expected) << "global string " << i;
    }
}

struct UpdateCase {
    const char* name;
    bool quit;
    // -1 requests nothing, -2 restarts the game, and other values name the frame to switch to.
    // With 7, which has no frame, update still reports a switch and frame 0 is current afterwards.
    int next_frame;
    // What update returns: 1 to go on in the same frame, 0 to quit, 2 after a switch or restart. A
    // switch hides a quit, so quit with next_frame 3 gives 2.
    int result;
    int frame_after;
};

class UpdateResult : public GameManagerTest, public testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateResult, FollowsTheFrameRequests)
{
    const UpdateCase& c = GetParam();
    frame(0).event_action = [&](ScriptedFrame& f) {
        f.quit = c.quit;
        f.next_frame = c.next_frame;
    };
    EXPECT_EQ(manager.update(), c.result);
    EXPECT_EQ(manager.current_frame, &frame(c.frame_after));
}

INSTANTIATE_TEST_SUITE_P(GameManager, UpdateResult,
    testing::Values(UpdateCase{"GoOn", false, -1, 1, 0}, UpdateCase{"Quit", true, -1, 0, 0},
                    UpdateCase{"Switch", false, 2, 2, 2}, UpdateCase{"SwitchWinsOverQuit", true, 3, 2, 3},
                    UpdateCase{"SwitchToItself", false, 0, 2, 0}, UpdateCase{"Restart", false, -2, 2, 0},
                    UpdateCase{"IndexNamingNoFrame", false, 7, 2, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(GameManagerTest, SwitchResetsTheOldFrameAndLendsTheGlobals)
{
    // Written through the manager and read back through frame 1 below, which shows that the frames
    // share one set of globals instead of holding their own.
    manager.global_values->set(3, 4.5);
    frame(0).timer = 2.0;
    manager.set_frame(1);
    // Leaving a frame completes a run, so run_count goes from 0 to 1 and the timer is cleared even
    // though update was never called.
    EXPECT_EQ(frame(0).run_count, 1);
    EXPECT_EQ(frame(0).timer, 0.0);
    EXPECT_EQ(frame(1).starts, 1);
    EXPECT_EQ(frame(1).global_values, manager.global_values.get());
    EXPECT_EQ(frame(1).global_strings, manager.global_strings.get());
    EXPECT_EQ(frame(1).global_values->get(3), 4.5);
}

TEST_F(GameManagerTest, SwitchingToTheCurrentFrameRestartsIt)
{
    manager.set_frame(1);
    manager.set_frame(1);
    EXPECT_EQ(frame(1).starts, 2);
    // The second set_frame(1) leaves frame 1 before starting it again, so its first start sees
    // run_count 0 and its second sees 1.
    EXPECT_THAT(frame(1).start_run_counts, testing::ElementsAre(0, 1));
    EXPECT_EQ(frame(1).tick_count, 0);
}

TEST_F(GameManagerTest, RestartGivesFreshGlobalsAndFrameZero)
{
    manager.set_frame(2);
    manager.global_values->set(11, 500.0);
    manager.global_strings->set(12, "Other");
    // Index 20 grows the strings past their default 14. The size being 14 again after the restart
    // shows that the extra entries are dropped, not just the known slots rewritten.
    manager.global_strings->set(20, "grown");
    manager.set_frame(-2);
    EXPECT_EQ(manager.current_frame, &frame(0));
    EXPECT_EQ(frame(2).run_count, 1);
    EXPECT_EQ(manager.global_values->get(11), 60.0);
    EXPECT_EQ(manager.global_strings->get(12), "Internal");
    EXPECT_EQ(manager.global_strings->size(), 14u);
    // Compares pointers after the restart: frame 0 must refer to the globals the manager holds
    // now, not to a set from before.
    EXPECT_EQ(frame(0).global_values, manager.global_values.get());
}

TEST_F(GameManagerTest, AFrameLeftWithQuitSetStartsAgainWithoutIt)
{
    frame(0).event_action = [](ScriptedFrame& f) {
        f.quit = true;
        f.next_frame = 1;
    };
    // The switch wins over the quit, so frame 0 is left while its quit flag is still set.
    EXPECT_EQ(manager.update(), 2);
    manager.set_frame(0);
    // Without its action the frame can't set quit again, so the 1 returned by the next update
    // proves that the flag was cleared.
    frame(0).event_action = nullptr;
    EXPECT_EQ(manager.update(), 1);
}

TEST_F(GameManagerTest, InputPressesReachTheCurrentFrameOnly)
{
    manager.on_key(65, 1);
    manager.on_key(257, 1);
    manager.on_key(66, 0);  // a release
    manager.on_key(326, 1);
    manager.on_key(-1, 1);
    manager.on_mouse_button(2, 1);
    manager.on_mouse_button(8, 1);
    Frame& f = frame(0);
    // The release of 66 and the codes 326 and -1 were all sent after 257, so last_key would show
    // it if one of them had been taken as a press.
    EXPECT_EQ(f.last_key, 257);
    EXPECT_TRUE(f.key_pressed_this_tick(65));
    EXPECT_TRUE(f.key_pressed_this_tick(257));
    EXPECT_FALSE(f.key_pressed_this_tick(66));
    EXPECT_FALSE(f.key_pressed_this_tick(326));
    EXPECT_FALSE(f.key_pressed_this_tick(-1));
    EXPECT_TRUE(f.mouse_pressed_this_tick(2));
    // Presses last for one tick: the update consumes them and puts last_key back to -1.
    manager.update();
    EXPECT_EQ(f.last_key, -1);
    EXPECT_FALSE(f.key_pressed_this_tick(65));
    EXPECT_FALSE(f.mouse_pressed_this_tick(2));
}

// The main loop, pass by pass, with the window and the clock under the test's control.
class MainLoop : public GameManagerTest {
protected:
    // run returns only when the loop ends, so a script must quit, close the window or leave it
    // unopened, or the test hangs.
    std::string run_capturing()
    {
        testing::internal::CaptureStdout();
        manager.run();
        return testing::internal::GetCapturedStdout();
    }
    // What opening the window leaves behind, for a window without GL.
    void open_window()
    {
        // The fake window's state and the manager's own flag are separate, and the tests that draw
        // need both set.
        window.is_window_open = true;
        manager.window_open = true;
    }
    // Frame 0 opens the window and quits after the given number of ticks.
    void quit_after(int ticks)
    {
        // The window opens during the first tick, in time for the loop's check after it. ticks is
        // captured by value because the action runs after quit_after has returned.
        frame(0).event_action = [this, ticks](ScriptedFrame& f) {
            open_window();
            if (f.events == ticks)
                f.quit = true;
        };
    }
};

TEST_F(MainLoop, EndsAfterTheFirstTickWhenNoWindowOpens)
{
    std::string out = run_capturing();
    EXPECT_EQ(frame(0).events, 1);
    EXPECT_EQ(window.swaps, 0);
    EXPECT_THAT(out, testing::HasSubstr("Framerate: "));
    EXPECT_THAT(out, testing::HasSubstr("Event update took "));
    // The event timing is printed but no draw timing, so the loop ends between the tick and the
    // drawing.
    EXPECT_THAT(out, testing::Not(testing::HasSubstr("Draw took ")));
}

TEST_F(MainLoop, SoundIsLentToFramesAndClosedWhenTheLoopEnds)
{
    ASSERT_NE(manager.media, nullptr);
    EXPECT_EQ(frame(0).media, manager.media.get());
    // No window is opened here, yet frame 1 still gets its tick: a pass that switches frames goes
    // on to the next pass without one.
    frame(0).event_action = [](ScriptedFrame& f) { f.next_frame = 1; };
    Media* lent = nullptr;
    frame(1).event_action = [&lent](ScriptedFrame& f) {
        // Noted during the tick, because the frame's pointer is null again once run returns.
        lent = f.media;
        f.quit = true;
    };
    // Taken before the run, which leaves manager.media null. Afterwards the pointer is only
    // compared, not followed.
    Media* owned = manager.media.get();
    run_capturing();
    EXPECT_EQ(lent, owned);
    EXPECT_EQ(manager.media, nullptr);
    EXPECT_EQ(frame(1).media, nullptr);
    ASSERT_NE(audio_device, nullptr);
    EXPECT_FALSE(audio_device->is_open());  // its streaming thread joined
}

TEST_F(MainLoop, TimingLinesEveryTwoHundredPasses)
{
    // 401 is the smallest count that reaches a third report (1 + 2 * 200); with 400 ticks there
    // would be two.
    quit_after(401);
    std::string out = run_capturing();
    // Passes 1, 201 and 401 print; the last one quits before drawing.
    EXPECT_EQ(occurrences(out, "Framerate: "), 3);
    EXPECT_EQ(occurrences(out, "Event update took "), 3);
    EXPECT_EQ(occurrences(out, "Draw took "), 2);
    EXPECT_EQ(window.swaps, 400);
}

TEST_F(MainLoop, ASwitchingPassDrawsNothingAndDoesNotSleep)
{
    frame(0).event_action = [this](ScriptedFrame& f) {
        open_window();
        f.next_frame = 1;
    };
    frame(1).event_action = [](ScriptedFrame& f) { f.quit = true; };
    run_capturing();
    EXPECT_EQ(window.swaps, 0);
    EXPECT_TRUE(clock.sleeps.empty());
    // One pass switches and one quits. Both poll the window, though neither of them draws or
    // sleeps.
    EXPECT_EQ(window.polls, 2);
}

TEST_F(MainLoop, ClosingTheWindowEndsTheLoopBeforeDrawing)
{
    frame(0).event_action = [this](ScriptedFrame& f) {
        open_window();
        // Must follow open_window, which marks the window open again on every tick. Ticks 1 and 2
        // have drawn by then, hence two swaps.
        if (f.events == 3)
            window.is_window_open = false;
    };
    run_capturing();
    EXPECT_EQ(frame(0).events, 3);
    EXPECT_EQ(window.swaps, 2);
}

TEST_F(MainLoop, ALongStartCanRestartTheTimeStep)
{
    frame(0).event_action = [this](ScriptedFrame& f) {
        open_window();
        f.next_frame = 1;
    };
    frame(1).start_action = [this](ScriptedFrame&) {
        clock.time += 5.0;  // a start that takes five seconds
        // Without this the five seconds would count towards the next time step, and frame 1 would
        // see a dt far above 0.1.
        manager.restart_time_step();
    };
    frame(1).event_action = [this](ScriptedFrame& f) {
        EXPECT_LT(manager.fps_limiter.dt, 0.1);
        f.quit = true;
    };
    run_capturing();
    // Also makes sure that the check of dt inside the action was reached.
    EXPECT_EQ(frame(1).events, 1);
}

struct SleepCase {
    int limit;
    bool sleeps;
};

class SleepRule : public MainLoop, public testing::WithParamInterface<SleepCase> {};

TEST_P(SleepRule, OnlyBelowOneHundred)
{
    quit_after(3);
    manager.set_framerate(GetParam().limit);
    run_capturing();
    // Of the three ticks the last quits before drawing and sleeping, so a limit that sleeps does
    // so twice. A limit of 0 belongs with those that sleep.
    EXPECT_EQ(clock.sleeps.size(), GetParam().sleeps ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(MainLoop, SleepRule,
    testing::Values(SleepCase{60, true}, SleepCase{99, true}, SleepCase{100, false}, SleepCase{500, false},
                    SleepCase{1000, false}, SleepCase{0, true}),
    [](const auto& info) { return "Limit" + std::to_string(info.param.limit); });

TEST_F(MainLoop, SleepsToTheDeadlineFixedAtTheStartOfThePass)
{
    quit_after(3);
    // The init capture copies the action that quit_after installed before the assignment replaces
    // it, so quit_after has to be called first.
    frame(0).event_action = [this, inner = frame(0).event_action](ScriptedFrame& f) {
        clock.time += 0.005;  // the tick takes 5 ms
        inner(f);
    };
    run_capturing();
    ASSERT_EQ(clock.sleeps.size(), 2u);
    // A pass at 60 per second lasts 16.67 ms; the tick used 5 ms of it, which leaves 11.67 ms to
    // sleep.
    EXPECT_NEAR(clock.sleeps[0], 1.0 / 60 - 0.005, 1e-9);
}

TEST_F(MainLoop, ARemainderBelowAMillisecondSleepsOneMillisecond)
{
    quit_after(2);
    frame(0).event_action = [this, inner = frame(0).event_action](ScriptedFrame& f) {
        clock.time += 0.5;  // far past the deadline
        inner(f);
    };
    run_capturing();
    ASSERT_EQ(clock.sleeps.size(), 1u);
    // The tick took 500 ms of a 16.67 ms pass, so the remainder is negative and is raised to the
    // one millisecond minimum.
    EXPECT_DOUBLE_EQ(clock.sleeps[0], 0.001);
}

struct MouseCase {
    const char* name;
    // The part of the window that the picture covers, in window coordinates; raw_x and raw_y are
    // the cursor in the same coordinates.
    int box_x, box_y, box_w, box_h;
    double raw_x, raw_y;
    int x, y;
};

class MouseMapping : public MainLoop, public testing::WithParamInterface<MouseCase> {};

TEST_P(MouseMapping, ThroughTheLetterbox)
{
    const MouseCase& c = GetParam();
    // Done before the run and not in the action, so that the window already counts as open when
    // the first pass begins.
    open_window();
    manager.letterbox_x = c.box_x;
    manager.letterbox_y = c.box_y;
    manager.letterbox_width = c.box_w;
    manager.letterbox_height = c.box_h;
    window.cursor_x = c.raw_x;
    window.cursor_y = c.raw_y;
    frame(0).event_action = [](ScriptedFrame& f) { f.quit = true; };
    run_capturing();
    EXPECT_EQ(manager.mouse_x, c.x);
    EXPECT_EQ(manager.mouse_y, c.y);
}

// The box's corner is subtracted, then the rest is scaled to 930 by 524. In the 800 by 600 window,
// x is 400 * 930 / 800 = 465 and y is (300 - 75) * 524 / 450 = 262. Fractions are cut towards
// zero: above the picture, (10 - 75) * 524 / 450 = -75.69 gives -75, not -76. Positions outside
// the picture are not clamped.
INSTANTIATE_TEST_SUITE_P(MainLoop, MouseMapping,
    testing::Values(MouseCase{"BeforeAnyPresentation", 0, 0, 930, 524, 100, 200, 100, 200},
                    MouseCase{"CornerOfThePicture", 2, 0, 1916, 1080, 2, 0, 0, 0},
                    MouseCase{"CentreOfAnEightHundredBySixHundredWindow", 0, 75, 800, 450, 400, 300, 465, 262},
                    MouseCase{"AboveThePicture", 0, 75, 800, 450, 10, 10, 11, -75},
                    MouseCase{"LastPixelOfADoubledPicture", 0, 0, 1860, 1048, 1859.9, 1047.9, 929, 523}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, FrameMouseIsScrolled)
{
    manager.mouse_x = 10;
    manager.mouse_y = 20;
    // Only the horizontal scroll is set, so x becomes 10 + 400 while y stays as the manager has
    // it.
    frame(0).scroll_x = 400;
    EXPECT_EQ(frame(0).mouse_x(), 410);
    EXPECT_EQ(frame(0).mouse_y(), 20);
}

}  // namespace
