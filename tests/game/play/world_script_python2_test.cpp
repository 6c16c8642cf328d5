// A world's global script written as Python 2 scripts were: it begins by reloading sys to set the
// default encoding for accented text, uses names that Python 3 made keywords (a parameter named
// async, the old fallback that assigns True and False) and octal long literals, pickles with
// cPickle's keywords, empties a StringIO and a cStringIO with truncate(0) and writes them again,
// gives re an escape that Python 3 refuses and a compiled pattern's keywords, and hands the game
// numbers and unicode text where the game takes text. The whole script loads, the game plays into
// its first room, the global script's room_loaded runs, and the save slot holds what Python 2's
// str() gave (a float's 12 significant digits, unicode text in the encoding set).
// Another such script passes str to its own functions as the type, reads the items of the errors
// it catches, calls next() of the iterators that the library gives, imports sys.maxint by its
// name, goes over bare tuples in list comprehensions of two clauses, and has classes of its own
// with methods named as old library methods (assertEquals, has_key, iteritems, next); it loads
// whole, and its room_loaded and room_leaving run as the player walks into the next room.
// A third keeps Python 2's built-ins as class attributes (cmp, cStringIO.StringIO), splits an
// old-style iterator with itertools.tee() and sorts a WeakValueDictionary's keys in place: each
// room it enters reads as under Python 2, and the game plays on into the next room.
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

// Added to the demo world's global script.
const char* const python2_types_script = R"(
import re
import itertools
from sys import maxint
from os import getcwdu

LARGEST = maxint
KINDS = {str: "text", unicode: "unicode", int: "number", float: "float"}
CELLS = [(column, row) for column in 0, 1 for row in 2, 3]
AROUND = [(dx, dy)
          for dx in -1, 0, 1
          for dy in -1, 0, 1
          if (dx, dy) != (0, 0)]


def is_kind(value, kind):
    return isinstance(value, kind) and type(value) == kind


def text_type():
    return str


def first_gap(text):
    return re.finditer(r"\s", text).next().start()


class Checks:
    def assertEquals(self, first, second):
        return first == second


class Rooms(object):
    def __init__(self):
        self.states = {}

    def has_key(self, room):
        return room in self.states

    def iteritems(self):
        return iter(sorted(self.states.items()))

    def next(self, step=1):
        return len(self.states) + step


class Trail(object):
    def __init__(self, room, next=None):
        self.room, self.next = room, next


ROOMS = Rooms()
demo_room_loaded = room_loaded
demo_room_leaving = room_leaving


def room_loaded(state):
    demo_room_loaded(state)
    room = "%d,%d" % (room_x(), room_y())
    ROOMS.states[room] = state
    try:
        {}[room]
    except KeyError, error:
        missing = error[0]
    try:
        open("/no/such/folder/" + room)
    except IOError, error:
        code, reason = error[0], error[1:]
    words = iter(["loaded", room])
    debug_console("%s %s: text %s, kind %s, gap %d, missing %s, error %d %s" % (
        words.next(), words.next(), is_kind("a", text_type()), KINDS[type(room)], first_gap("a b"), missing, code,
        reason[0]))
    debug_console("cells %s, %d around, equal %s, seen %s, %s, next %d, count %d, %s" % (
        CELLS, len(AROUND), Checks().assertEquals(1, 1), ROOMS.has_key(room), list(ROOMS.iteritems()), ROOMS.next(2),
        itertools.count(7).next(), {state: 1}.iterkeys().next()))
    savegame_set_key("Python 2", "largest", LARGEST)
    savegame_set_key("Python 2", "kinds", " ".join(map(str, [str, 1.0 / 3, type(getcwdu()) is unicode])))
    savegame_set_key("Python 2", "digits", 10 ** 5000)
    savegame_save()


def room_leaving(side):
    trail = Trail(room_x(), Trail(side))
    debug_console("leaving room %d by %s, %s" % (trail.room, trail.next.room, trail.next.next))
    demo_room_leaving(side)
)";

// Plays the demo world with the script added to its global script from the start into the room to
// the right of the first; what the game printed.
std::string walk_into_the_next_room(WorldFolder& world, const char* script)
{
    world.write("World/Global Script.py", world.read("World/Global Script.py") + script);
    PlaySession play(world.root());
    if (!play.tick_until([&] { return play.playing(); }, 300)) {
        ADD_FAILURE() << "the game does not play\n" << play.run().output();
        return play.run().output();
    }
    play.hold(play.control_key("Right"));
    EXPECT_TRUE(play.tick_until([&] { return play.room() == "1,0" && play.playing(); }, 900)) << play.run().output();
    return play.run().output();
}

TEST(WorldScriptPython2, TypesErrorsIteratorsImportsAndOwnMethodsKeepPython2sMeaning)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    const std::string output = walk_into_the_next_room(world, python2_types_script);
    EXPECT_THAT(output, HasSubstr("[Python] Little Hollowmere: starting in room 0,0\n"));
    EXPECT_THAT(output, HasSubstr("[Python] loaded 0,0: text True, kind text, gap 1, missing 0,0, error 2 No such "
                                  "file or directory\n"));
    EXPECT_THAT(output, HasSubstr("[Python] cells [(0, 2), (0, 3), (1, 2), (1, 3)], 8 around, equal True, seen True, "
                                  "[('0,0', 'Startup')], next 3, count 7, Startup\n"));
    EXPECT_THAT(output, HasSubstr("[Python] leaving room 0 by Right, None\n"));
    EXPECT_THAT(output, HasSubstr("[Python] loaded 1,0: text True, kind text, gap 1, missing 1,0, error 2 No such "
                                  "file or directory\n"));
    EXPECT_THAT(output, HasSubstr("equal True, seen True, [('0,0', 'Startup'), ('1,0', "));
    EXPECT_THAT(output, Not(HasSubstr("Error!")));

    INI slot("Save Slot", 0, 0, 0);
    slot.load_string(world.read(save_slot), false);
    EXPECT_EQ(slot.read_string("Python 2", "largest", "?"), "9223372036854775807");
    EXPECT_EQ(slot.read_string("Python 2", "kinds", "?"), "<type 'str'> 0.333333333333 True");
    EXPECT_EQ(slot.read_string("Python 2", "digits", "?"), "1" + std::string(5000, '0'));
}

// Added to the demo world's global script.
const char* const python2_builtins_script = R"(
import cStringIO
import weakref
from itertools import tee


class Steps:
    def __init__(self, names):
        self.names = list(names)

    def __iter__(self):
        return self

    def next(self):
        if not self.names:
            raise StopIteration
        return self.names.pop(0)


class Journal:
    order = cmp
    output = cStringIO.StringIO

    def __init__(self):
        self.log = self.output()


class Room:
    def __init__(self, name):
        self.name = name


JOURNAL = Journal()
VISITED = {}
ROOMS = weakref.WeakValueDictionary()
demo_room_loaded = room_loaded


def room_loaded(state):
    demo_room_loaded(state)
    room = "%d,%d" % (room_x(), room_y())
    VISITED[room] = ROOMS[room] = Room(room)
    ahead, behind = tee(Steps(["enter", room]))
    JOURNAL.log.write(" ".join(ahead) + ";")
    rooms = ROOMS.keys()
    rooms.sort(JOURNAL.order)
    debug_console("tee %s, rooms %s, journal %s" % (list(behind), rooms, JOURNAL.log.getvalue()))
)";

TEST(WorldScriptPython2, BuiltInsAsClassAttributesTeeAndWeakMappingsKeepPython2sMeaning)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    const std::string output = walk_into_the_next_room(world, python2_builtins_script);
    EXPECT_THAT(output, HasSubstr("[Python] tee ['enter', '0,0'], rooms ['0,0'], journal enter 0,0;\n"));
    EXPECT_THAT(output, HasSubstr("[Python] tee ['enter', '1,0'], rooms ['0,0', '1,0'], journal enter 0,0;enter 1,0;\n"));
    EXPECT_THAT(output, Not(HasSubstr("Error!")));
}

}  // namespace
