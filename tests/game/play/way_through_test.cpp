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
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/objects/frame_object.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr int cell = 32, grid_origin_x = -31;

int cell_middle_x(int column)
{
    return grid_origin_x + cell * column + cell / 2;
}

// The rooms of the ring, in the order the right edges lead through them.
const std::vector<std::string> ring = {"0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "0,0"};
// The clearing's pit of lava lies under columns 15 and 16; a jump from column 13 clears it.
constexpr int pit_take_off_column = 13;
// Ticks that the jump key is held for a full jump.
constexpr int jump_length = 20;
// The switchworks' gate stands in column 9.
constexpr int gate_column = 9;
// A hint is seen once it has faded in halfway.
constexpr int seen_alpha = 128;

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
    void TearDown() override
    {
        if (HasFailure() || std::getenv("TARNOK_PRINT_TRACE"))
            for (const std::string& line : play_.trace())
                std::cerr << line << "\n";
    }

    // One tick, looking at the creatures of the room that the player walks through.
    void tick();
    bool tick_until(const std::function<bool()>& condition, int limit);
    // The hint of the control, when one is seen on the screen.
    FrameObject* hint_seen(const std::string& control);
    // Holds Right into the next room of the ring; wherever the hint for Up is seen, holds Up with
    // it until the hint fades, which climbs what the player stands against. True when the game
    // plays in the next room.
    bool walk_into(const std::string& next, int limit, const std::function<void()>& on_the_way = {});
    // Checks that since the trace line `from` the player left a room once, by its right edge, and
    // entered the room once, on its left edge, without dying.
    void expect_entered_from_the_left(const std::string& room, std::size_t from);

    void read_the_hermits_greeting();
    void read_the_switchworks_sign();

    WorldFolder world_;
    PlaySession play_{world_.root()};
    std::string walking_through_;          // the room whose creatures are looked at
    std::map<std::string, int> seen_;      // "room kind" to the most seen at once, where any were
    std::map<std::string, bool> showed_;   // "room kind number" to whether it showed itself
};

void WayThrough::tick()
{
    play_.tick();
    const FrameObject* player = play_.player();
    if (!player || !play_.group_on(group_in_room_play) || play_.room() != walking_through_)
        return;
    for (const CreatureKind& kind : creature_kinds) {
        const std::string where = play_.room() + " " + kind.name;
        const SelectionList& creatures = kind.instances(play_.game_frame());
        if (!creatures.empty())
            seen_[where] = std::max(seen_[where], int(creatures.size()));
        for (std::size_t i = 0; i < creatures.size(); ++i)
            showed_[where + " " + std::to_string(i + 1)] |= kind.shows_it(creatures[i], player);
    }
}

bool WayThrough::tick_until(const std::function<bool()>& condition, int limit)
{
    for (int i = 0; i < limit; ++i) {
        tick();
        if (condition())
            return true;
    }
    return false;
}

FrameObject* WayThrough::hint_seen(const std::string& control)
{
    for (FrameObject* hint : type_instances<ControlHint_197>(play_.game_frame()))
        if (string_of(hint, ControlHint_197::control) == control && hint->blend_color.a >= seen_alpha)
            return hint;
    return nullptr;
}

bool WayThrough::walk_into(const std::string& next, int limit, const std::function<void()>& on_the_way)
{
    const int right = play_.control_key("Right"), up = play_.control_key("Up");
    const std::size_t from = play_.trace().size();
    walking_through_ = play_.room();
    bool climbing = false;
    play_.hold(right);
    const bool arrived = tick_until(
        [&] {
            if (play_.playing() && play_.room() == next && !play_.lines_with("hook room_loaded", from).empty())
                return true;
            if (!play_.player())
                return false;
            if (on_the_way)
                on_the_way();
            if (const bool hinted = hint_seen("Up") != nullptr; hinted != climbing) {
                hinted ? play_.hold(up) : play_.release(up);
                climbing = hinted;
            }
            return false;
        },
        limit);
    play_.release(up);
    play_.release(right);
    return arrived;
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

// The hermit speaks when the clearing first loads; Select reads on to the end.
void WayThrough::read_the_hermits_greeting()
{
    ASSERT_TRUE(tick_until([&] { return play_.group_on(group_dialog_popup); }, 120));
    play_.read_dialog();
    ASSERT_TRUE(tick_until([&] { return play_.group_on(group_in_room_play); }, 60));
    EXPECT_THAT(play_.trace(), Contains(HasSubstr("hook dialog_complete Hermit Greeting")));
}

// Walking in, the key that reads the sign is seen over the player at the sign; Select reads it.
void WayThrough::read_the_switchworks_sign()
{
    play_.hold(play_.control_key("Right"));
    ASSERT_TRUE(tick_until([&] { return hint_seen("Select") != nullptr; }, 120)) << "no hint at the sign";
    play_.release(play_.control_key("Right"));
    play_.tap(play_.control_key("Select"));
    ASSERT_TRUE(tick_until([&] { return play_.group_on(group_dialog_popup); }, 120)) << "the sign was not read";
    play_.read_dialog();
    ASSERT_TRUE(tick_until([&] { return play_.group_on(group_in_room_play); }, 60));
    EXPECT_THAT(play_.trace(), Contains(HasSubstr("hook dialog_complete Signs Switchworks")));
}

TEST_F(WayThrough, ANewGameWalksTheRingWithThePlayersKeysAndWhatTheGameShows)
{
    ASSERT_TRUE(tick_until([&] { return play_.playing(); }, 300)) << "the first room never became playable";
    ASSERT_EQ(play_.room(), ring.front());

    std::size_t from = play_.trace().size();
    ASSERT_TRUE(walk_into(ring[1], 600));
    expect_entered_from_the_left(ring[1], from);
    read_the_hermits_greeting();

    // Over the pit: the jump key held for a full jump from the edge before it.
    from = play_.trace().size();
    const int up = play_.control_key("Up");
    int jump_held = 0;
    ASSERT_TRUE(walk_into(ring[2], 900, [&] {
        if (play_.player()->x >= cell_middle_x(pit_take_off_column) && jump_held <= jump_length)
            ++jump_held <= jump_length ? play_.hold(up) : play_.release(up);
    }));
    expect_entered_from_the_left(ring[2], from);

    // The switchworks: the sign, then the lever underfoot; the gate holds the player back until
    // it has sunk.
    from = play_.trace().size();
    read_the_switchworks_sign();
    ASSERT_THAT(type_instances<Door_119>(play_.game_frame()), SizeIs(1));
    int farthest_while_closed = 0;
    ASSERT_TRUE(walk_into(ring[3], 900, [&] {
        for (const FrameObject* gate : type_instances<Door_119>(play_.game_frame()))
            if (string_of(gate, Door_119::state) != "Triggered")
                farthest_while_closed = std::max(farthest_while_closed, play_.player()->x);
    }));
    EXPECT_THAT(play_.lines_with("hook sprite_greyswitch_pressed Lever", from), SizeIs(1));
    EXPECT_LT(farthest_while_closed, cell_middle_x(gate_column) - cell / 2) << "passed the closed gate";
    expect_entered_from_the_left(ring[3], from);

    for (std::size_t next = 4; next < ring.size(); ++next) {
        from = play_.trace().size();
        ASSERT_TRUE(walk_into(ring[next], 900)) << "stuck in " << play_.room() << " on the way to " << ring[next];
        expect_entered_from_the_left(ring[next], from);
    }

    std::vector<std::string> unmoved;
    for (const auto& [creature, showed] : showed_)
        if (!showed)
            unmoved.push_back(creature);
    EXPECT_EQ(seen_, creatures_of_the_ring);
    EXPECT_THAT(unmoved, IsEmpty()) << "creatures that never showed that they met the player";
}

}  // namespace
