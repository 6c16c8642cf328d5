// A world's global script that keeps a heapq timer queue, as a small game's scripts do, with
// entries that share a time: the game plays from its start into the next room, and the global
// script's room_loaded runs in both, the demo's own work and the timers that are due, in the order
// that Python 2 gave the entries.
#include <gmock/gmock.h>

#include <string>

#include "tests/game/play/play_session.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Added to the demo world's global script. The queue is filled at the script's top level, where a
// comparison that failed would drop the whole script. An entry's time is the room (by its x) from
// which it is due; entries of one room order by what they hold: None first, then the events (by
// their smallest key), then the callbacks (by where they lie in memory).
const char* const timer_queue = R"(
import heapq

TIMERS = []


def light_lamps():
    debug_console("timer: lamps lit in room %d" % room_x())


def ring_bells():
    debug_console("timer: bells rung in room %d" % room_x())


for entry in [(0, light_lamps), (0, ring_bells), (0, {"say": "welcome"}), (0, {"chime": 3}),
              (1, {"say": "the clearing"}), (1, None)]:
    heapq.heappush(TIMERS, entry)

demo_room_loaded = room_loaded


def room_loaded(state):
    demo_room_loaded(state)
    while TIMERS and TIMERS[0][0] <= room_x():
        due, what = heapq.heappop(TIMERS)
        if callable(what):
            what()
        else:
            debug_console("timer: %r in room %d" % (what, room_x()))
)";

TEST(WorldScriptTimers, EntriesThatShareATimeLeaveTheGlobalScriptsRoomLoadedRunning)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    world.write("World/Global Script.py", world.read("World/Global Script.py") + timer_queue);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << play.run().output();
    const std::string started = play.run().output();
    EXPECT_THAT(started, HasSubstr("[Python] Little Hollowmere: starting in room 0,0\n"
                                   "[Python] timer: {'chime': 3} in room 0\n"
                                   "[Python] timer: {'say': 'welcome'} in room 0\n"));
    EXPECT_THAT(started, HasSubstr("[Python] timer: lamps lit in room 0\n"));
    EXPECT_THAT(started, HasSubstr("[Python] timer: bells rung in room 0\n"));
    EXPECT_THAT(started, Not(HasSubstr("in room 1")));

    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.room() == "1,0" && play.playing(); }, 600));
    play.release(right);
    const std::string output = play.run().output();
    EXPECT_THAT(output.substr(started.size()), HasSubstr("[Python] timer: None in room 1\n"
                                                         "[Python] timer: {'say': 'the clearing'} in room 1\n"));
    EXPECT_THAT(output, Not(HasSubstr("Error!")));
}

}  // namespace
