// A new game of the demo world played once round its ring, 0,0 to 5,0 and back into 0,0, with
// nothing but the keys a player has and what the game shows: the hermit's greeting, the sign by
// the switchworks' way in (its key hint shows there), the lever that the player walks onto, the
// gate that sinks, and the key hint for Up wherever a wall is to be climbed (out of the gate's
// slot, onto the step, out of the basin, over the robot yard's wall). On the way every creature
// of the rooms shows that it met the player or goes about its life. Each room change is checked
// where it happens.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/objects/frame_object.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/ring_walker.h"
#include "tests/game/play/room_grid.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The switchworks' gate stands in columns 9 and 10.
constexpr int gate_column = 9;

// What shows that a creature met the player, or that it goes about its life where it does not
// heed the player.
struct CreatureKind {
    const char* name;
    SelectionList& (*instances)(Frame&);
    bool (*shows_it)(const FrameObject* creature, const FrameObject* player);
};

template <typename Type>
SelectionList& all(Frame& frame)
{
    return type_instances<Type>(frame);
}

const CreatureKind creature_kinds[] = {
    {"firefly", all<Firefly_151>,
     [](const FrameObject* c, const FrameObject*) {
         return value_of(c, Firefly_151::speed_x) != 0 || value_of(c, Firefly_151::speed_y) != 0;
     }},
    {"walker", all<Walker_144>,
     [](const FrameObject* c, const FrameObject*) { return value_of(c, Walker_144::speed_x) != 0; }},
    // It counts the player as gone when far at its placement, so near and not gone, it greeted.
    {"NPC", all<NPC_143>,
     [](const FrameObject* c, const FrameObject* p) {
         return std::abs(c->x - p->x) < value_of(c, NPC_143::greeting_distance) &&
                value_of(c, NPC_143::player_gone) == 0;
     }},
    {"interact walker", all<InteractWalker_182>,
     [](const FrameObject* c, const FrameObject*) {
         return value_of(c, InteractWalker_182::in_area) == 1 && value_of(c, InteractWalker_182::speed_x) != 0;
     }},
    {"shape shifter", all<ShapeShifter_145>,
     [](const FrameObject* c, const FrameObject*) { return value_of(c, ShapeShifter_145::detected) == 1; }},
    {"flyer", all<Flyer_149>,
     [](const FrameObject* c, const FrameObject*) { return string_of(c, Flyer_149::state) == "Action"; }},
    // Faster upwards than any of its own hops: it pops away from the player.
    {"popcorn", all<Popcorn_202>,
     [](const FrameObject* c, const FrameObject*) {
         return value_of(c, Popcorn_202::speed_y) < -value_of(c, Popcorn_202::jump_max);
     }},
    {"DODU DOZUV", all<DODUDOZUV_213>,
     [](const FrameObject* c, const FrameObject*) {
         return value_of(c, DODUDOZUV_213::speed_x) != 0 || value_of(c, DODUDOZUV_213::speed_y) != 0;
     }},
};

// The creatures of the demo world's rooms: room, kind, how many.
const std::map<std::string, int> creatures_of_the_ring = {
    {"0,0 firefly", 1},        {"1,0 walker", 1},        {"2,0 NPC", 1},   {"3,0 walker", 1},
    {"3,0 interact walker", 1}, {"3,0 shape shifter", 1}, {"5,0 flyer", 1}, {"5,0 popcorn", 1},
    {"5,0 DODU DOZUV", 3}};

class WayThrough : public testing::Test {
protected:
    void TearDown() override { report_trace(play_.trace()); }

    // After each tick, looks at the creatures of the room that the player walks through.
    void look_at_the_creatures();
    // Checks that since the trace line `from` the player left a room once, by its right edge, and
    // entered the room once, on its left edge, without dying.
    void expect_entered_from_the_left(const std::string& room, std::size_t from);

    WorldFolder world_;
    PlaySession play_{world_.root()};
    RingWalker walker_{play_};
    std::map<std::string, int> seen_;      // "room kind" to the most seen at once, where any were
    std::map<std::string, bool> showed_;   // "room kind number" to whether it showed itself
    int farthest_while_closed_ = 0;        // the player's farthest x while the gate stood
};

void WayThrough::look_at_the_creatures()
{
    const FrameObject* player = play_.player();
    if (!player || !play_.group_on(group_in_room_play) || play_.room() != walker_.walking_through())
        return;
    for (const CreatureKind& kind : creature_kinds) {
        const std::string where = play_.room() + " " + kind.name;
        const SelectionList& creatures = kind.instances(play_.game_frame());
        if (!creatures.empty())
            seen_[where] = std::max(seen_[where], int(creatures.size()));
        for (std::size_t i = 0; i < creatures.size(); ++i)
            showed_[where + " " + std::to_string(i + 1)] |= kind.shows_it(creatures[i], player);
    }
    if (play_.room() == "2,0")
        for (const FrameObject* gate : type_instances<Door_119>(play_.game_frame()))
            if (string_of(gate, Door_119::state) != "Triggered")
                farthest_while_closed_ = std::max(farthest_while_closed_, player->x);
}

void WayThrough::expect_entered_from_the_left(const std::string& room, std::size_t from)
{
    const std::vector<std::string> left = play_.lines_with("hook room_leaving", from);
    const std::vector<std::string> entered = play_.lines_with("entered room", from);
    ASSERT_THAT(left, ElementsAre(HasSubstr("hook room_leaving Right"))) << "on the way into " << room;
    ASSERT_THAT(entered, ElementsAre(HasSubstr("entered room " + room + " at 0,"))) << "on its left edge";
    EXPECT_LT(std::stoi(left.front()), std::stoi(entered.front())) << "the room is left before " << room << " loads";
    EXPECT_THAT(play_.lines_with("hook death", from), IsEmpty()) << "on the way into " << room;
}

TEST_F(WayThrough, ANewGameWalksTheRingWithThePlayersKeysAndWhatTheGameShows)
{
    play_.after_each_tick([this] { look_at_the_creatures(); });
    std::vector<std::string> entered;
    ASSERT_TRUE(walker_.walk_the_ring([&](const RingWalker::Leg& leg) {
        entered.push_back(leg.into);
        expect_entered_from_the_left(leg.into, leg.trace_from);
    })) << walker_.stuck_at();
    EXPECT_EQ(entered, std::vector<std::string>(RingWalker::ring.begin() + 1, RingWalker::ring.end()));

    EXPECT_THAT(play_.trace(), Contains(HasSubstr("hook dialog_complete Hermit Greeting")));
    EXPECT_THAT(play_.trace(), Contains(HasSubstr("hook dialog_complete Signs Switchworks")));
    // The lever underfoot sank the gate, which held the player back until then.
    EXPECT_THAT(play_.lines_with("hook sprite_greyswitch_pressed Lever"), SizeIs(1));
    EXPECT_GT(farthest_while_closed_, 0) << "the gate was never seen standing";
    EXPECT_LT(farthest_while_closed_, room_grid::left_x(gate_column))
        << "passed the closed gate";

    std::vector<std::string> unmoved;
    for (const auto& [creature, showed] : showed_)
        if (!showed)
            unmoved.push_back(creature);
    EXPECT_EQ(seen_, creatures_of_the_ring);
    EXPECT_THAT(unmoved, IsEmpty()) << "creatures that never showed that they met the player";
}

}  // namespace
