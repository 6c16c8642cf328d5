// The ring of the demo world's rooms walked on foot: right round from the meadow, left round back,
// right round again with a fall into the clearing's pit on the way, and left round once more.
// After every room load the room holds as many objects of each room object type as a fresh start
// of the game in that room holds, with the same progress in its save slot: nothing of one room
// lives on in the next (but the knites' shots, which fly on until they leave the frame), and a
// room loaded again after a death holds its objects once. The achievements' banner and the items'
// notice, which share the bottom of the screen, never show together.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/room_object_types.h"
#include "game/objects/object_type_list.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr const char* save_slot = "Settings/Tarnok Project - Little Hollowmere, Red.ini";
constexpr int rooms_in_ring = 6;
constexpr int ticks_per_room = 1200;  // far more than a walk across a room with its jumps takes
// How near lava ahead must be for a jump over it, and a closed door for a wait before it.
constexpr int lava_jump_distance = 40, door_wait_distance = 48;
constexpr int ticks_against_a_wall = 10;  // standing still this long: jump
constexpr int jump_hold_ticks = 20;
constexpr int dialog_line_ticks = 30;

// The instances of each room object type that the room clean-up destroys in the game frame, by
// class name; types without any are left out. (A knite's shot flies on into the next room.)
using Census = std::map<std::string, int>;

bool cleared_with_its_room(int type_id)
{
    return type_id != 0 && std::ranges::find(room_cleanup_types, type_id) != room_cleanup_types.end();
}

Census census(Frame3& frame)
{
    Census counts;
    for (const ObjectTypeEntry& type : object_type_list())
        if (cleared_with_its_room(type.type_id) && !frame.instances_of(type.type_id).empty())
            counts[std::string(type.class_name)] = int(frame.instances_of(type.type_id).size());
    return counts;
}

// A room has finished loading: all its contents are made and its hooks have run, and running play
// has not started yet.
bool room_just_loaded(const PlaySession& play)
{
    return play.group_on(group_room_loading) && play.group_on(group_room_finish);
}

std::string save_text(Frame3& frame)
{
    std::ostringstream text;
    if (INI* save = first_instance<Savedata_85>(frame))
        save->write_text(text);
    return text.str();
}

// One room load of the journey: the room, what it held, and the save slot's progress then.
struct Load {
    std::string room, how;
    Census held;
    std::string save;
};

class RoomRingJourney : public testing::Test {
protected:
    void SetUp() override { play_ = std::make_unique<PlaySession>(world_.root()); }
    void TearDown() override
    {
        if (play_)
            end_the_journey();
        report_trace(trace_);
    }
    // The game ends (one game runs at a time); its trace is kept.
    void end_the_journey()
    {
        trace_ = play_->trace();
        play_.reset();
    }

    // One tick; a room that has just loaded is counted, and so are the banner and the notice at
    // the bottom of the screen: how near in ticks the one comes to the other.
    void tick(const std::string& how)
    {
        play_->tick();
        if (room_just_loaded(*play_))
            loads_.push_back({play_->room(), how, census(play_->game_frame()), save_text(play_->game_frame())});
        const int now = play_->tick_count();
        const bool banner = play_->group_on(group_achievements), notice = play_->group_on(group_transactions);
        if (banner)
            last_banner_ = now;
        if (notice)
            last_notice_ = now;
        if (banner && last_notice_ >= 0)
            nearest_ = std::min(nearest_, now - last_notice_);
        if (notice && last_banner_ >= 0)
            nearest_ = std::min(nearest_, now - last_banner_);
    }
    // Walks the player out of the room by its side, as a player does: holding the direction,
    // jumping over lava ahead (unless it is to fall in), waiting before a closed door, jumping at
    // a wall, and reading every dialog on. True when the next room (or the same one after a
    // death) has loaded.
    bool walk_out(int side, const std::string& how, bool into_the_lava = false);
    void walk_round(int side, const std::string& how)
    {
        for (int room = 0; room < rooms_in_ring && !HasFatalFailure(); ++room)
            ASSERT_TRUE(walk_out(side, how)) << how << ": stuck in room " << play_->room();
    }

    WorldFolder world_;
    std::unique_ptr<PlaySession> play_;
    std::vector<Load> loads_;
    int last_banner_ = -1, last_notice_ = -1;
    int nearest_ = std::numeric_limits<int>::max();  // ticks from a banner to a notice or back
    std::vector<std::string> trace_;
};

// What the room holds after a fresh start of the game in it, with the save slot's progress.
Census fresh_start_census(const std::string& room, const std::string& progress)
{
    WorldFolder world;
    INI save("Save Slot", 0, 0, 0);
    save.load_string(progress, false);
    const std::size_t comma = room.find(',');
    save.write_number("General", "X Room", std::stod(room.substr(0, comma)));
    save.write_number("General", "Y Room", std::stod(room.substr(comma + 1)));
    std::ostringstream text;
    save.write_text(text);
    world.write(save_slot, text.str());
    PlaySession start(world.root());
    EXPECT_TRUE(start.tick_until([&] { return room_just_loaded(start); }, 300)) << "no fresh start in " << room;
    EXPECT_EQ(start.room(), room);
    return census(start.game_frame());
}

bool RoomRingJourney::walk_out(int side, const std::string& how, bool into_the_lava)
{
    PlaySession& play = *play_;
    const int walk = play.control_key(side > 0 ? "Right" : "Left"), jump = play.control_key("Up");
    const std::size_t loads_before = loads_.size();
    int last_x = 0, standing = 0, jumping = 0;
    play.hold(walk);
    for (int tick_in_room = 0; tick_in_room < ticks_per_room && loads_.size() == loads_before; ++tick_in_room) {
        tick(how);
        if (play.group_on(group_dialog)) {
            if (tick_in_room % dialog_line_ticks == 0)
                play.tap(play.control_key("Select"));
            continue;
        }
        FrameObject* player = play.player();
        if (!player || !play.group_on(group_in_room_play))
            continue;
        const auto ahead = [&](FrameObject* object, int distance) {
            const int gap = (object->x - player->x) * side;
            return gap > 0 && gap < distance;
        };
        bool lava_ahead = false, closed_door_ahead = false;
        for (FrameObject* lava : type_instances<Lava_64>(play.game_frame()))
            lava_ahead = lava_ahead || ahead(lava, lava_jump_distance);
        for (FrameObject* door : type_instances<Door_119>(play.game_frame()))
            closed_door_ahead = closed_door_ahead || (ahead(door, door_wait_distance) &&
                                                      string_of(door, Door_119::state) != "Triggered");
        standing = player->x == last_x && !closed_door_ahead ? standing + 1 : 0;
        last_x = player->x;
        if (jumping > 0 && --jumping == 0)
            play.release(jump);
        else if (jumping == 0 && (standing >= ticks_against_a_wall || (lava_ahead && !into_the_lava))) {
            play.hold(jump);
            jumping = jump_hold_ticks;
            standing = 0;
        }
    }
    play.release(walk);
    play.release(jump);
    return loads_.size() > loads_before;
}

TEST_F(RoomRingJourney, EveryRoomHoldsWhatAFreshStartThereHoldsAfterEveryLoad)
{
    PlaySession& play = *play_;
    for (int tick = 0; tick < 300 && !play.playing(); ++tick)
        this->tick("the start");
    ASSERT_TRUE(play.playing());
    ASSERT_EQ(play.room(), "0,0");

    constexpr int right = 1, left = -1;
    walk_round(right, "first round right");
    walk_round(left, "first round left");
    // The second round right falls into the clearing's pit and loads the clearing again.
    ASSERT_TRUE(walk_out(right, "second round right"));
    ASSERT_EQ(play.room(), "1,0");
    const std::size_t from = play.trace().size();
    ASSERT_TRUE(walk_out(right, "after the fall", true));
    ASSERT_THAT(play.lines_with("hook death", from), testing::ElementsAre(testing::HasSubstr("hook death Lava")));
    ASSERT_EQ(play.room(), "1,0");
    for (int room = 1; room < rooms_in_ring; ++room)
        ASSERT_TRUE(walk_out(right, "second round right")) << "stuck in room " << play.room();
    walk_round(left, "second round left");
    ASSERT_EQ(play.room(), "0,0");
    end_the_journey();

    ASSERT_EQ(loads_.size(), 1u + 4 * rooms_in_ring + 1);
    std::map<std::pair<std::string, std::string>, Census> fresh_starts;
    for (const Load& load : loads_) {
        auto fresh = fresh_starts.find({load.room, load.save});
        if (fresh == fresh_starts.end())
            fresh = fresh_starts.emplace(std::pair(load.room, load.save), fresh_start_census(load.room, load.save)).first;
        EXPECT_EQ(load.held, fresh->second) << "room " << load.room << ", " << load.how;
    }
}

// A walk from a new game that holds one direction: right once round the ring, or left until the
// switchworks' gate, which opens from its other side only.
struct OneWay {
    const char* name;
    int side, rooms;
    std::vector<std::string> items;
};

const OneWay one_way_walks[] = {
    {"Right", 1, rooms_in_ring, {"Acorn", "Shell", "Feather"}},
    {"Left", -1, 4, {"Feather", "Shell"}},
};

class RoomRingJourneyOneWay : public RoomRingJourney, public testing::WithParamInterface<OneWay> {};

constexpr int ticks_between_banner_and_notice = 30;

// A new game wins the first steps, and walking out of the glade round into the meadow wins the far
// side; the items lie far enough from both that a player who holds one direction sees each banner
// and each notice alone, with time to spare.
TEST_P(RoomRingJourneyOneWay, TheAchievementsBannerAndTheItemsNoticeShowApart)
{
    const OneWay& walk = GetParam();
    PlaySession& play = *play_;
    for (int tick = 0; tick < 300 && !play.playing(); ++tick)
        this->tick("the start");
    ASSERT_TRUE(play.playing());
    for (int room = 0; room < walk.rooms; ++room)
        ASSERT_TRUE(walk_out(walk.side, walk.name)) << "stuck in room " << play.room();
    for (int tick = 0; tick < 600 && (play.group_on(group_achievements) || play.group_on(group_transactions)); ++tick)
        this->tick("the end of the walk");

    EXPECT_GE(last_banner_, 0);
    EXPECT_GE(last_notice_, 0);
    for (const std::string& item : walk.items)
        EXPECT_EQ(first_instance<Savedata_85>(play.game_frame())->read_number("Inventory", item, 0), 1) << item;
    EXPECT_GE(nearest_, ticks_between_banner_and_notice);
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, RoomRingJourneyOneWay, testing::ValuesIn(one_way_walks),
                         [](const testing::TestParamInfo<OneWay>& walk) { return walk.param.name; });

}  // namespace
