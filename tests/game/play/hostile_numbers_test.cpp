// The game on copies of the demo world in which every number of one room is hostile: each number
// of the room's settings, robots, decoration objects and sprites, and of the definitions of the
// objects and creatures, is far beyond an int's range or just past it. Also the player's settings and
// save slot made hostile the same way. The game plays on for 30 seconds: no tick takes long, its
// memory stays near the undamaged world's, and nothing it computes from those numbers is
// undefined (the sanitizer build stops at the first conversion out of range, or overflow).
//
// Each tick's time is measured as tick_figures.h says.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ini_object.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/tick_figures.h"
#include "tests/support/resident_memory.h"
#include "tests/support/test_world.h"

namespace {

constexpr const char* object_definitions = "World/Objects/Objects.ini";
constexpr const char* creature_definitions = "World/Creatures.ini";
constexpr const char* default_settings = "Data/Default Settings/Tarnok Windows.ini";
constexpr const char* save_slot = "Settings/Tarnok Project - Little Hollowmere, Red.ini";
// Where the player resumes: on the floor near each room's left edge.
constexpr int resume_column = 2, resume_row = 15;
constexpr int ticks_of_play = 1800;  // 30 s at 60 ticks a second
// The bounds the game keeps whatever a world's numbers.
constexpr double longest_tick_seconds = 2.0;
constexpr long long memory_margin_bytes = 64LL << 20;

struct HostileCase {
    int room_x;
    const char* number;  // as the world's files hold it
    const char* name;
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << "room " << c.room_x << ",0 with " << c.number;
}

bool is_number(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A number, or a list of numbers separated by commas, with each number hostile; other text as it is.
std::string hostile_value(const std::string& value, const std::string& number)
{
    std::string hostile;
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        if (!is_number(value.substr(start, comma - start)))
            return value;
        hostile += (start == 0 ? "" : ",") + number;
        start = comma + 1;
    }
    return hostile;
}

// Every number of the data becomes the hostile one; the callback hears each key first.
void make_numbers_hostile(INI& ini, const std::string& number,
                          const std::function<void(const std::string&, const std::string&)>& each = {})
{
    for (auto& [group, items] : ini.data)
        for (auto& [key, value] : items) {
            if (each)
                each(key, value);
            value = hostile_value(value, number);
        }
}

std::string with_numbers(const std::string& text, const std::string& number, std::set<std::string>* named_objects = nullptr)
{
    INI ini("Hostile", 0, 0, 0);
    ini.load_string(text, false);
    make_numbers_hostile(ini, number, [named_objects](const std::string& key, const std::string& value) {
        if (named_objects && key == "Object")
            named_objects->insert(value);
    });
    std::ostringstream out;
    ini.write_text(out);
    return out.str();
}

void make_room_hostile(const WorldFolder& world, int room_x, const std::string& number)
{
    TestRoom room = room_of_world(world, room_x, 0);
    std::set<std::string> objects;
    room.settings = with_numbers(room.settings, number);
    room.robots = with_numbers(room.robots, number);
    room.objects = with_numbers(room.objects, number, &objects);
    room.sprites = with_numbers(room.sprites, number);
    add_room(world, room_x, 0, room);
    edit_ini_file(world, object_definitions, [&](INI& definitions) {
        for (const std::string& object : objects)
            for (auto& [key, value] : definitions.data[object])
                value = hostile_value(value, number);
    });
    edit_ini_file(world, creature_definitions, [&](INI& creatures) { make_numbers_hostile(creatures, number); });
}

// The memory of the undamaged world's room, a second after it became playable.
long long undamaged_memory(int room_x)
{
    WorldFolder world;
    resume_game_at(world, room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    EXPECT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the undamaged room never became playable";
    play.ticks(ticks_between_memory_readings);
    return own_resident_bytes();
}

// The figures on standard output, and the test's verdict on them.
void report_and_check(const std::string& what, const PlayFigures& figures, long long undamaged, int ticks)
{
    std::cout << what << ": longest tick " << figures.longest_cpu * 1000 << " ms of processor time, "
              << figures.longest_wall * 1000 << " ms by the clock; memory "
              << double(figures.most_memory - undamaged) / 1048576.0 << " MB above the undamaged world's; "
              << figures.playing_ticks << " of " << ticks << " ticks in play" << std::endl;
    EXPECT_LT(figures.longest_cpu, longest_tick_seconds);
    EXPECT_LT(figures.most_memory - undamaged, memory_margin_bytes);
}

class HostileNumbers : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileNumbers, LeaveEveryTickShortAndTheMemoryNearTheUndamagedWorlds)
{
    const HostileCase& hostile = GetParam();
    const long long undamaged = undamaged_memory(hostile.room_x);

    WorldFolder world;
    make_room_hostile(world, hostile.room_x, hostile.number);
    resume_game_at(world, hostile.room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());
    const std::string room = std::to_string(hostile.room_x) + ",0";
    ASSERT_TRUE(play.tick_until([&] { return play.in_game_frame() && play.room() == room; }, 300))
        << "the game never went into the room";
    report_and_check("room " + room + " with " + hostile.number, play_and_measure(play, ticks_of_play), undamaged,
                     ticks_of_play);
}

// The player's settings and save slot: every number but the room the slot names, in the room
// of the switch blocks, which read the slot's switch status.
class HostileSettingsAndSave : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileSettingsAndSave, LeaveEveryTickShortAndTheMemoryNearTheUndamagedWorlds)
{
    const HostileCase& hostile = GetParam();
    const long long undamaged = undamaged_memory(hostile.room_x);

    WorldFolder world;
    edit_ini_file(world, default_settings, [&](INI& settings) { make_numbers_hostile(settings, hostile.number); });
    resume_game_at(world, hostile.room_x, 0, resume_column, resume_row);
    edit_ini_file(world, save_slot, [&](INI& save) {
        make_numbers_hostile(save, hostile.number);
        save.write_number("General", "X Room", hostile.room_x);
        save.write_number("General", "Y Room", 0);
    });
    PlaySession play(world.root());
    const std::string room = std::to_string(hostile.room_x) + ",0";
    ASSERT_TRUE(play.tick_until([&] { return play.in_game_frame() && play.room() == room; }, 300))
        << "the game never went into the room";
    report_and_check("settings and save slot with " + std::string(hostile.number), play_and_measure(play, ticks_of_play),
                     undamaged, ticks_of_play);
}

// Each hostile number in each of the rooms.
std::vector<HostileCase> cases_in_rooms(int first_room_x, int last_room_x)
{
    const std::pair<const char*, const char*> numbers[] = {
        {"1e300", "FarAbove"}, {"-1e300", "FarBelow"}, {"2147483648", "JustPastTheIntRange"}};
    std::vector<HostileCase> cases;
    for (int room_x = first_room_x; room_x <= last_room_x; ++room_x)
        for (const auto& [number, name] : numbers)
            cases.push_back({room_x, number, name});
    return cases;
}

std::string case_name(const testing::TestParamInfo<HostileCase>& info)
{
    return "Room" + std::to_string(info.param.room_x) + "_0_" + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(DemoRooms, HostileNumbers, testing::ValuesIn(cases_in_rooms(0, 5)), case_name);
INSTANTIATE_TEST_SUITE_P(SwitchBlockRoom, HostileSettingsAndSave, testing::ValuesIn(cases_in_rooms(2, 2)), case_name);

}  // namespace
