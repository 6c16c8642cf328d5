#include "engine/objects/animation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Which present direction each of the 32 slots takes after filling, with records made at the
// given directions only.
std::vector<int> filled_sources(const std::vector<int>& present)
{
    AnimationTable table;
    for (int direction : present)
        table.add_direction(0, direction, 0, 100, false, 0);
    table.fill_missing_directions();
    std::vector<int> sources;
    for (Direction* record : table[0])
        sources.push_back(record ? record->index : -1);
    return sources;
}

struct FillCase {
    const char* name;
    std::vector<int> present;
    std::vector<std::pair<int, int>> slot_takes;  // slot, direction it shows
};

TEST(FillMissingDirections, NearestPresentDirectionWithTiesGoingUp)
{
    const FillCase cases[] = {
        {"8 and 24: slots 0 and 16 are equally far and count upwards",
         {8, 24},
         {{0, 8}, {7, 8}, {9, 8}, {15, 8}, {16, 24}, {23, 24}, {25, 24}, {31, 24}}},
        {"0 and 16",
         {0, 16},
         {{1, 0}, {7, 0}, {8, 16}, {15, 16}, {17, 16}, {23, 16}, {24, 0}, {31, 0}}},
        {"slot 4 between 2 and 6 takes 6", {2, 6}, {{4, 6}, {3, 2}, {5, 6}}},
        {"slot 0 between 31 and 1 takes 1", {31, 1}, {{0, 1}}},
        {"one direction fills every slot", {5}, {{0, 5}, {4, 5}, {6, 5}, {21, 5}, {31, 5}}},
    };
    for (const FillCase& c : cases) {
        std::vector<int> sources = filled_sources(c.present);
        for (int direction : c.present)
            EXPECT_EQ(sources[direction], direction) << c.name;
        for (auto [slot, expected] : c.slot_takes)
            EXPECT_EQ(sources[slot], expected) << c.name << ", slot " << slot;
    }
}

TEST(FillMissingDirections, FilledSlotsShareTheirSourceAndNeverServeAsOne)
{
    AnimationTable table;
    table.add_direction(3, 0, 0, 100, false, 0);
    table.add_direction(3, 10, 0, 100, false, 0);
    table.fill_missing_directions();
    const AnimationTable::Slots& slots = table[3];
    EXPECT_EQ(slots[1], slots[0]);  // the same record, no copy
    // Slot 5 is 5 from both; the search reads the table as it was, so slot 4's new filling
    // (from 0) does not pull it downwards.
    EXPECT_EQ(slots[5], slots[10]);
    EXPECT_EQ(std::set<Direction*>(slots.begin(), slots.end()).size(), 2u);
}

TEST(FillMissingDirections, AnimationWithoutDirectionsReportsEachSlot)
{
    AnimationTable::Slots empty{};
    testing::internal::CaptureStdout();
    EXPECT_EQ(find_nearest_direction(0, empty), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not find direction (fatal error)\n");
}

TEST(AnimationTable, BuildingChecksWhatItIsGiven)
{
    AnimationTable table;
    Image* const first = reinterpret_cast<Image*>(0x10);
    Image* const second = reinterpret_cast<Image*>(0x20);
    table.add_direction(1, 32, 0, 100, false, 0);  // no such direction: ignored
    table.add_direction(1, -1, 0, 100, false, 0);
    EXPECT_EQ(table.find(1), nullptr);
    table.add_frame(2, 0, first);  // no animation 2: ignored and nothing inserted
    EXPECT_EQ(table.find(2), nullptr);

    table.add_direction(1, 4, 10, 50, true, 2);
    table.add_frame(1, 5, first);  // empty slot: ignored
    table.add_frame(1, 4, first);
    table.add_frame(1, 4, first);  // a picture may come twice
    const Direction* record = (*table.find(1))[4];
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->index, 4);
    EXPECT_EQ(record->minimum_speed, 10);
    EXPECT_EQ(record->maximum_speed, 50);
    EXPECT_TRUE(record->loops);
    EXPECT_EQ(record->back_to_frame, 2);
    EXPECT_EQ(record->frames, (std::vector<Image*>{first, first}));

    table.add_direction(1, 4, 0, 100, false, 0);  // a slot given twice keeps the last
    table.add_frame(1, 4, second);
    EXPECT_EQ((*table.find(1))[4]->frames, std::vector<Image*>{second});
    EXPECT_EQ((*table.find(1))[5], nullptr);
}

}  // namespace
