/*
 * Runs Frame through single ticks with objects and an event handler that write to one shared log,
 * and checks the order of that log and the frame's lists afterwards. A tick updates the objects,
 * then runs the events, then deletes what was queued for destruction. Tests step into the middle
 * of a tick through the on_update and events hooks. Further tests cover layers, reset, the
 * background colour and fast loops.
 */
#include "engine/core/frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_manager.h"
#include "engine/objects/frame_object.h"
#include "tests/support/fake_host.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Appends what happens to a shared log, so that the order across objects and the frame shows.
struct Log {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// Logs its updates, drawings and deletion under its name. The log is held by reference and written
// to from the destructor, so it has to outlive the object.
class RecordingObject : public FrameObject {
public:
    RecordingObject(std::string object_name, int type, Log& log) : FrameObject(object_name, 0, 0, type), log_(log) {}
    ~RecordingObject() override { log_.add("delete " + name); }
    void update(float dt) override
    {
        log_.add("update " + name);
        if (on_update)
            on_update();
    }
    void draw() override { log_.add("draw " + name); }

    // Runs inside the update, after the log entry, to let a test act while the frame is still
    // going through its objects. May be left empty.
    std::function<void()> on_update;

private:
    Log& log_;
};

// Stands in for a game's frame: the handler logs that the events ran, then calls the test's hook
// if there is one.
class EventFrame : public Frame {
public:
    explicit EventFrame(Log& log) : Frame("Test", 930, 524, Color(0, 0, 0, 255), 0, nullptr), log_(log) {}
    void handle_events() override
    {
        log_.add("events");
        if (events)
            events(*this);
    }
    std::function<void(EventFrame&)> events;

private:
    Log& log_;
};

class FrameTest : public testing::Test {
protected:
    FrameTest()
    {
        // Every test starts with two layers, numbers 0 and 1; tests that need a missing layer use
        // a number outside these.
        frame.add_layer(1.0, 1.0, true);
        frame.add_layer(0.5, 0.0, true);
    }
    // The frame owns the object, so the pointer returned is valid only until the end of the tick
    // in which it is destroyed.
    RecordingObject* add(const std::string& name, int type = 1, int layer = 0)
    {
        auto* object = new RecordingObject(name, type, log);
        frame.add_object(object, layer);
        return object;
    }

    // Declared before the frame so that it is destroyed after it, as objects still write here when
    // they are deleted.
    Log log;
    EventFrame frame{log};
};

TEST_F(FrameTest, TickOrder)
{
    add("a");
    add("b");
    frame.events = [](EventFrame& f) {
        EXPECT_FLOAT_EQ(static_cast<float>(f.timer), 0.25f);  // the step is counted before the events
        // The tick is counted after the events, unlike the timer: the first events see 0, and the
        // count is 1 once update returns.
        EXPECT_EQ(f.tick_count, 0);
    };
    EXPECT_TRUE(frame.update(0.25f));
    EXPECT_THAT(log.lines, ElementsAre("update a", "update b", "events"));
    EXPECT_EQ(frame.tick_count, 1);
}

TEST_F(FrameTest, ADestroyedObjectStaysUntilTheEndOfTheTick)
{
    RecordingObject* a = add("a");
    RecordingObject* b = add("b", 2, 1);
    // The first object destroys the second before its turn in the same tick. The log still has
    // "update b", because destroy only queues the object.
    a->on_update = [b] { b->destroy(); };
    frame.events = [b](EventFrame& f) {
        EXPECT_EQ(f.instance_of_type(2), b);  // still selectable
        b->destroy();                         // a second request is ignored
        EXPECT_EQ(f.destroy_queue.size(), 1u);
    };
    frame.update(0.f);
    EXPECT_THAT(log.lines, ElementsAre("update a", "update b", "events", "delete b"));
    EXPECT_THAT(frame.instances, ElementsAre(a));
    EXPECT_THAT(frame.instances_of(2), IsEmpty());
    EXPECT_THAT(frame.layers[1]->instances, IsEmpty());
    EXPECT_THAT(frame.destroy_queue, IsEmpty());
}

// The instances of a type alive are those listed and not queued for destruction: one destroyed
// twice counts once, one destroyed before it joined is not alive, and the end of the tick deletes
// the queued ones.
TEST_F(FrameTest, InstancesAliveLeaveOutThoseQueuedForDestruction)
{
    RecordingObject* a = add("a", 2);
    RecordingObject* b = add("b", 2);
    add("c", 2);
    add("other", 3);
    auto* early = new RecordingObject("early", 2, log);
    early->destroy();  // in no frame yet: nothing is queued
    EXPECT_EQ(frame.instances_alive(2), 3u);
    // Joining the frame does not bring it to life: it goes into the list of its type but stays out
    // of the count.
    frame.add_object(early, 0);
    EXPECT_EQ(frame.instances_alive(2), 3u);
    b->destroy();
    b->destroy();
    EXPECT_EQ(frame.instances_alive(2), 2u);
    EXPECT_EQ(frame.instances_alive(3), 1u);
    EXPECT_EQ(frame.instances_alive(4), 0u);
    frame.events = [a](EventFrame& f) {
        a->destroy();
        // Of a, b, c and early, only c is left alive at this point.
        EXPECT_EQ(f.instances_alive(2), 1u);
    };
    frame.update(0.f);
    // All three destroyed objects have left the list, early among them, although it was destroyed
    // before it had a frame.
    EXPECT_EQ(frame.instances_of(2).size(), 1u);
    EXPECT_EQ(frame.instances_alive(2), 1u);
    // Also replaces the previous hook, which holds a pointer to an object deleted at the end of
    // the last tick and must not run again. The new object is created and destroyed within one
    // tick and never adds to the count afterwards.
    frame.events = [this](EventFrame&) { add("d", 2)->destroy(); };
    frame.update(0.f);
    EXPECT_EQ(frame.instances_alive(2), 1u);
}

TEST_F(FrameTest, AnObjectCreatedByTheEventsIsUpdatedFromTheNextTick)
{
    frame.events = [this](EventFrame& f) {
        // Only the first tick creates an object; its update is missing from that tick's log
        // because the objects had their turn before the events.
        if (f.tick_count == 0)
            add("new");
    };
    frame.update(0.f);
    frame.update(0.f);
    EXPECT_THAT(log.lines, ElementsAre("events", "update new", "events"));
}

TEST_F(FrameTest, DrainingKeepsTheOrderOfTheRest)
{
    std::vector<RecordingObject*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(add("o" + std::to_string(i), i % 2));
    // One object of each type goes, from the middle of the lists, so that a removal that swaps in
    // the last element would show in the frame's, the type's or the layer's order.
    objects[1]->destroy();
    objects[4]->destroy();
    frame.update(0.f);
    EXPECT_THAT(frame.instances, ElementsAre(objects[0], objects[2], objects[3], objects[5]));
    EXPECT_THAT(frame.instances_of(0), ElementsAre(objects[0], objects[2]));
    EXPECT_THAT(frame.instances_of(1), ElementsAre(objects[3], objects[5]));
    EXPECT_THAT(frame.layers[0]->instances, ElementsAre(objects[0], objects[2], objects[3], objects[5]));
}

TEST_F(FrameTest, PressedFlagsLastOneTick)
{
    // The flags are set by hand before the tick, seen by its events and cleared before update
    // returns, along with the last key, which goes back to -1.
    frame.keys_pressed[65] = 1;
    frame.mouse_pressed[0] = 1;
    frame.last_key = 65;
    frame.events = [](EventFrame& f) { EXPECT_TRUE(f.key_pressed_this_tick(65)); };
    frame.update(0.f);
    EXPECT_FALSE(frame.key_pressed_this_tick(65));
    EXPECT_FALSE(frame.mouse_pressed_this_tick(0));
    EXPECT_EQ(frame.last_key, -1);
}

TEST_F(FrameTest, QuitMakesUpdateReturnFalse)
{
    frame.events = [](EventFrame& f) { f.quit = true; };
    EXPECT_FALSE(frame.update(0.f));
}

TEST_F(FrameTest, ResetDeletesEverythingAndCountsTheRun)
{
    add("a");
    // Put straight into the layer's list, without add_backdrop; the reset has to delete it all the
    // same.
    frame.layers[0]->backdrops.push_back(new RecordingObject("backdrop", 9, log));
    frame.scroll_x = 10;
    frame.next_frame = 2;
    frame.update(0.5f);
    // Running loops are the exception: their entries outlive a reset, while the timer, tick count,
    // scrolling and next frame go back to their starting values.
    frame.loop_running["kept"] = 1;
    frame.reset();
    // The log also holds the lines of the tick above, and the order of deletion is left open,
    // hence a superset.
    EXPECT_THAT(log.lines, testing::IsSupersetOf({"delete a", "delete backdrop"}));
    EXPECT_THAT(frame.instances, IsEmpty());
    EXPECT_THAT(frame.layers, IsEmpty());
    EXPECT_TRUE(frame.instances_by_type.empty());
    EXPECT_EQ(frame.run_count, 1);
    EXPECT_EQ(frame.tick_count, 0);
    EXPECT_EQ(frame.timer, 0.0);
    EXPECT_EQ(frame.scroll_x, 0);
    EXPECT_EQ(frame.next_frame, -1);
    EXPECT_EQ(frame.loop_running.count("kept"), 1u);
}

// Despite its wording the message ends nothing: the call returns null, which callers have to
// expect.
TEST_F(FrameTest, InstanceOfTypeWithoutInstancesPrintsAndGivesNull)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(frame.instance_of_type(42), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal error: invalid instance count\n");
}

TEST_F(FrameTest, AnObjectOnALayerThatDoesNotExistLivesButIsDrawnNowhere)
{
    // Layer 7 does not exist, so the object is updated and destroyed like others but has no layer
    // list. Calls that change its place must cope with that.
    RecordingObject* lost = add("lost", 1, 7);
    EXPECT_THAT(frame.instances, ElementsAre(lost));
    EXPECT_EQ(lost->layer_list(), nullptr);
    lost->set_layer(-3);  // ignored
    lost->move_to_front();
    lost->destroy();
    frame.update(0.f);
    EXPECT_THAT(frame.instances, IsEmpty());
}

TEST_F(FrameTest, BackdropOnAMissingLayerIsDeleted)
{
    // The frame takes ownership even when it cannot place the backdrop and deletes it at once, so
    // the pointer must not be used after the call.
    frame.add_backdrop(new RecordingObject("backdrop", 3, log), 5);
    EXPECT_THAT(log.lines, ElementsAre("delete backdrop"));
}

TEST_F(FrameTest, LayerDrawOrderAndVisibility)
{
    RecordingObject* hidden = add("hidden");
    add("shown");
    hidden->visible = false;
    frame.layers[0]->backdrops.push_back(new RecordingObject("backdrop", 9, log));
    frame.layers[0]->draw();
    // Backdrops come before objects whatever the order of adding, and the hidden object is left
    // out.
    EXPECT_THAT(log.lines, ElementsAre("draw backdrop", "draw shown"));
    log.lines.clear();
    frame.layers[0]->visible = false;
    frame.layers[0]->draw();
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(FrameTest, MoveToLayerPutsTheObjectOnTop)
{
    RecordingObject* a = add("a", 1, 0);
    RecordingObject* b = add("b", 1, 1);
    a->set_layer(1);
    EXPECT_THAT(frame.layers[0]->instances, IsEmpty());
    // The moved object goes to the end of its new layer's list, behind b.
    EXPECT_THAT(frame.layers[1]->instances, ElementsAre(b, a));
    EXPECT_EQ(a->layer_index, 1);
}

TEST_F(FrameTest, BackgroundColourFromBgr)
{
    // The lowest byte is red: 0x4B is 75, and the next two, 0x2E, are 46 each. The top byte, 0x7F,
    // is dropped and alpha is 255.
    frame.set_background_color(0x7F2E2E4B);
    EXPECT_EQ(frame.background_color, Color(75, 46, 46, 255));
}

TEST_F(FrameTest, FastLoopRunsUntilCountOrStop)
{
    std::vector<int> seen;
    frame.run_fast_loop("Count", 4, [&] { seen.push_back(frame.loop_position("Count")); });
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3));
    seen.clear();
    // Stopping takes effect after the pass that asks for it, so position 2 is still recorded and
    // position 3 is never reached.
    frame.run_fast_loop("Stop", 10, [&] {
        seen.push_back(frame.loop_position("Stop"));
        if (frame.loop_position("Stop") == 2)
            frame.stop_loop("Stop");
    });
    EXPECT_THAT(seen, ElementsAre(0, 1, 2));
    frame.run_fast_loop("Never", 0, [&] { seen.push_back(-1); });
    // Still the three entries from the stopped loop: with a count of 0 the body does not run even
    // once.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
