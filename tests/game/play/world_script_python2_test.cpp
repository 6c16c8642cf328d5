// A world's global script written as Python 2 scripts were: it begins by reloading sys to set the
// default encoding for accented text, uses names that Python 3 made keywords (a parameter named
// async, the old fallback that assigns True and False) and octal long literals, pickles with
// cPickle's keywords, empties a StringIO and a cStringIO with truncate(0) and writes them again,
// gives re an escape that Python 3 refuses and a compiled pattern's keywords, and hands the game
// numbers and unicode text where the game takes text. The whole script loads, the game plays into
// its first room, the global script's room_loaded runs, and the save slot holds what Python 2's
// str() gave (a float's 12 significant digits, unicode text in the encoding set).
#include <gmock/gmock.h>

#include <string>

#include "engine/data/ini_object.h"
#include "tests/game/play/play_session.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* save_slot = "Settings/Tarnok Project - Little Hollowmere, Red.ini";

// Put in front of the demo world's global script.
const char* const encoding_set = "import sys\nreload(sys)\nsys.setdefaultencoding('utf-8')\n";

// Added to the demo world's global script.
const char* const python2_script = R"script(
import cPickle, cStringIO, re, StringIO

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
    savegame_set_key("Python 2", "speed", 0.1 * 3)
    savegame_set_key("Python 2", "third", 1.0 / 3)
    savegame_set_key("Python 2", "far", 123456789012.5)
    savegame_set_key("Python 2", "name", u"Jos\xe9")
    savegame_set_key("Python 2", "encoding", sys.getdefaultencoding())
    savegame_set_key("Python 2", "mask", MASK)
    debug_console(2.0 / 3)
    restored = cPickle.loads(cPickle.dumps({"room": room_x()}, protocol=cPickle.HIGHEST_PROTOCOL))
    log = StringIO.StringIO()
    log.write("draft")
    log.truncate(0)
    log.write("entered room %d" % restored["room"])
    packed = cStringIO.StringIO()
    packed.write("draft")
    packed.truncate(0)
    cPickle.dump(["saved", 7], packed, protocol=2)
    digit = re.compile(r"\q(\d)").match(string="xq7", pos=1).group(1)
    debug_console("%s, %s, %s %s" % (log.getvalue(), re.sub("e", r"\e", "tree"), digit, cPickle.loads(packed.getvalue())))
    savegame_save()
)script";

TEST(WorldScriptPython2, LoadsWholeAndHandsTheGameTheTextsOfPython2)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    world.write("World/Global Script.py", encoding_set + world.read("World/Global Script.py") + python2_script);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << play.run().output();
    const std::string output = play.run().output();
    EXPECT_THAT(output, HasSubstr("[Python] Little Hollowmere: starting in room 0,0\n"));
    EXPECT_THAT(output, HasSubstr("[Python] loaded room 0 True, mask 755\n"));
    EXPECT_THAT(output, HasSubstr("[Python] 0.666666666667\n"));
    EXPECT_THAT(output, HasSubstr("[Python] entered room 0, tr\\e\\e, 7 ['saved', 7]\n"));
    EXPECT_THAT(output, Not(HasSubstr("Error!")));

    INI slot("Save Slot", 0, 0, 0);
    slot.load_string(world.read(save_slot), false);
    EXPECT_EQ(slot.read_string("Python 2", "speed", "?"), "0.3");
    EXPECT_EQ(slot.read_string("Python 2", "third", "?"), "0.333333333333");
    EXPECT_EQ(slot.read_string("Python 2", "far", "?"), "1.23456789012e+11");
    EXPECT_EQ(slot.read_string("Python 2", "name", "?"), "Jos\xc3\xa9");
    EXPECT_EQ(slot.read_string("Python 2", "encoding", "?"), "utf-8");
    EXPECT_EQ(slot.read_string("Python 2", "mask", "?"), "511");
}

}  // namespace
