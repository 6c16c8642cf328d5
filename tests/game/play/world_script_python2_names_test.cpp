// A world's global script with Python 2 that Python 3 reads otherwise: names that Python 3 made
// keywords (a parameter named async, the old fallback that assigns True and False) and octal long
// literals. The whole script loads, so its room_loaded runs when the game starts.
#include <gmock/gmock.h>

#include <string>

#include "tests/game/play/play_session.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Added to the demo world's global script.
const char* const python2_names = R"(
try:
    True
except NameError:
    True, False = 1, 0

MASK = 0777L


class Loader:
    def __init__(self, async=False):
        self.async = async


def load_room(name, async=False):
    return "%s %s" % (name, Loader(async=async).async)


demo_room_loaded = room_loaded


def room_loaded(state):
    demo_room_loaded(state)
    debug_console("loaded %s, mask %o" % (load_room("room %d" % room_x(), async=True), MASK & 0755))
)";

TEST(WorldScriptPython2Names, KeywordsOfPython3AsNamesAndOctalLongsLeaveTheScriptLoading)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    world.write("World/Global Script.py", world.read("World/Global Script.py") + python2_names);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << play.run().output();
    const std::string output = play.run().output();
    EXPECT_THAT(output, HasSubstr("[Python] Little Hollowmere: starting in room 0,0\n"));
    EXPECT_THAT(output, HasSubstr("[Python] loaded room 0 True, mask 755\n"));
    EXPECT_THAT(output, Not(HasSubstr("Error!")));
}

}  // namespace
