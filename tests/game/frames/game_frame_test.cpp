// Into the game frame: its start, its layers and its initial instances, and the world's global
// script that it runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "game/assets/image_bank.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_instances.h"
#include "tests/support/game_run.h"
#include "tests/support/picture.h"

namespace {

class GameFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
        game = std::make_unique<GameRun>(world.root());
        ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    }
    Frame3& frame() { return static_cast<Frame3&>(*game->manager().current_frame); }

    WorldFolder world;
    std::unique_ptr<GameRun> game;
};

TEST_F(GameFrame, HoldsTheInitialInstancesInTableOrderOnTheirLayers)
{
    ASSERT_EQ(frame().layers.size(), 15u);
    EXPECT_EQ(frame().instances.size(), 131u);  // the three backdrops are not instances
    std::vector<std::vector<int>> expected_types(15);
    std::vector<int> backdrops(15, 0);
    for (const InitialInstance& row : frame3_initial_instances) {
        if (row.added == InitialInstance::backdrop) {
            ++backdrops[row.layer];
            continue;
        }
        std::unique_ptr<FrameObject> sample(row.construct(row.x, row.y));
        expected_types[row.layer].push_back(sample->type_id);
    }
    for (int layer = 0; layer < 15; ++layer) {
        std::vector<int> types;
        for (FrameObject* object : frame().layers[layer]->instances)
            types.push_back(object->type_id);
        EXPECT_EQ(types, expected_types[layer]) << "layer " << layer;
        EXPECT_EQ(int(frame().layers[layer]->backdrops.size()), backdrops[layer]) << "layer " << layer;
    }
    EXPECT_EQ(frame().layers[13]->instances.size(), 43u);
    EXPECT_TRUE(frame().instances_of(66).empty());  // backdrops are never found by type
}

TEST(InitialInstances, AConstructorThatFailsIsReportedAndLeftOut)
{
    Frame frame("Test", 930, 524, Color(), 2, nullptr);
    frame.add_layer(1, 1, true);
    const InitialInstance rows[] = {
        {[](int x, int y) -> FrameObject* { return new FrameObject("first", x, y, 1); }, 0, 1, 2,
         InitialInstance::object},
        {[](int, int) -> FrameObject* { throw std::bad_alloc(); }, 0, 0, 0, InitialInstance::object},
        {[](int x, int y) -> FrameObject* { return new FrameObject("third", x, y, 3); }, 0, 5, 6,
         InitialInstance::object},
    };
    testing::internal::CaptureStdout();
    add_initial_instances(frame, rows);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("Could not create an initial instance of Test: std::bad_alloc"));
    ASSERT_EQ(frame.instances.size(), 2u);
    EXPECT_EQ(frame.instances[1]->name, "third");
}

// The world's global script is Python 2 source; the game start runs it with Python 2's meaning.
TEST(WorldScripts, RunWithTheirPython2Meaning)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    WorldFolder world;
    world.write("World/Global Script.py",
                world.read("World/Global Script.py") +
                    "\nprint 'Python 2:', round(2.5), 1.0 / 3, 7 / 2, cmp(1, 2), None < 1\n"
                    "import string\n"
                    "print string.upper('hollowmere'), sorted([2, None, 'a', 1.5]), max(None, 3)\n");
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(2, 30)) << game.output();
    game.pass();
    EXPECT_THAT(game.output(), testing::HasSubstr("Python 2: 3.0 0.333333333333 3 -1 True\n"
                                                  "HOLLOWMERE [None, 1.5, 2, 'a'] 3\n"));
}

TEST_F(GameFrame, StartsWithItsGroupsLayersAndOneShotsSet)
{
    EXPECT_TRUE(frame().flag_is_set(group_game_start));
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
    EXPECT_FALSE(frame().flag_is_set(group_running_game));
    for (int i = 0; i < Frame3::activation_count; ++i)
        EXPECT_EQ(frame().activation_pending[i], 1) << i;
    for (int layer : {8, 9, 10, 13})
        EXPECT_FALSE(frame().layers[layer]->visible) << layer;
    EXPECT_EQ(frame().layers[8]->scroll_coef_x, 0.0);
}

TEST_F(GameFrame, ActivatingAGroupArmsTheOneShotsInsideIt)
{
    struct Case {
        Frame3Group group;
        int first, last;  // the one-shots armed
    } cases[] = {{group_running_game, 1, 39}, {group_dialog, 40, 70}, {group_map_screen, 4, 29},
                 {group_room_loading, 0, 0}, {group_settings_general, 32, 32}, {group_death, -1, -1}};
    for (const Case& c : cases) {
        frame().activation_pending.fill(0);
        frame().activate_group(c.group);
        EXPECT_TRUE(frame().flag_is_set(c.group));
        for (int i = 0; i < Frame3::activation_count; ++i)
            EXPECT_EQ(frame().activation_pending[i], i >= c.first && i <= c.last ? 1 : 0) << c.group << " " << i;
    }
}

TEST_F(GameFrame, AGroupIsOnOnlyWithEveryGroupAroundIt)
{
    frame().group_flags.fill(0);
    frame().activate_group(group_player);
    EXPECT_FALSE(frame().group_is_on(group_player));
    frame().activate_group(group_character);
    frame().activate_group(group_in_room_play);
    EXPECT_FALSE(frame().group_is_on(group_player));
    frame().activate_group(group_running_game);
    EXPECT_TRUE(frame().group_is_on(group_player));
    frame().deactivate_group(group_in_room_play);
    EXPECT_FALSE(frame().group_is_on(group_player));
    EXPECT_TRUE(frame().flag_is_set(group_player));  // its own flag stays as it was
}

TEST_F(GameFrame, DecodesTheBankOnceExceptItsFourUnusedPictures)
{
    for (int offset : {644, 500684, 501890})
        EXPECT_FALSE(image_at_offset(offset)->is_loaded()) << offset;
    EXPECT_TRUE(image_at_offset(470573)->is_loaded());  // decoded by the image preloader
    EXPECT_TRUE(image_bank[0].is_loaded());
    EXPECT_TRUE(image_bank[image_bank_size - 1].is_loaded());
    EXPECT_THAT(game->output(), testing::Not(testing::HasSubstr("Image bank")));  // nothing is missing
    // A second start decodes nothing and finds the flags as at the first.
    frame().group_flags[group_game_start] = 0;
    std::uint32_t* kept = image_bank[5].pixels;
    game->manager().set_frame(2);
    EXPECT_EQ(image_bank[5].pixels, kept);
    EXPECT_TRUE(frame().flag_is_set(group_game_start));
    EXPECT_EQ(frame().instances.size(), 131u);
}

// The bank cut at half its length: one line names it and counts the pictures that the game shows
// and could not read, those whose PNG does not end before the cut (the PNGs lie back to back).
// The bank is opened and decoded once per process, and CTest runs each test in a process of its
// own; earlier bank loads in the same process would leave nothing to see.
TEST(GameFrameBank, ABankCutShortIsNamedWithThePicturesItLost)
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    ASSERT_FALSE(image_bank[0].is_loaded()) << "the bank was decoded before in this process";
    WorldFolder world;
    const std::filesystem::path bank = world.root() / "World/Sprites.dat";
    const std::uintmax_t size = std::filesystem::file_size(bank), cut = size / 2;
    std::filesystem::resize_file(bank, cut);
    int shown = 0, lost = 0;
    for (int i = 0; i < image_bank_size; ++i) {
        const int offset = image_bank[i].offset;
        if (offset == 644 || offset == 500684 || offset == 501890)
            continue;  // shown by no object
        ++shown;
        const std::uintmax_t end = i + 1 < image_bank_size ? std::uintmax_t(image_bank[i + 1].offset) : size;
        lost += end > cut;
    }
    ASSERT_GT(lost, 0);

    testing::internal::CaptureStderr();
    std::string output;
    bool started = false;
    {
        GameRun game(world.root());
        started = game.run_until_frame(2, 30);
        output = game.output();
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << output;
    const std::string line = "Image bank \"./World/Sprites.dat\" is cut short: " + std::to_string(lost) + " of its " +
                             std::to_string(shown) + " pictures could not be read and will not be shown\n";
    EXPECT_THAT(output, testing::HasSubstr(line));
    EXPECT_EQ(output.find("Image bank"), output.rfind("Image bank")) << output;
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("libpng")));  // no line per picture
}

// The first room loads in the first eight passes; the tenth shows it in play. Nothing it reads is
// missing but the save slot of its minimap, never written yet, whose load says so.
TEST_F(GameFrame, ShowsTheFirstRoomOnceItHasLoaded)
{
    const std::size_t printed_before = game->output().size();
    for (int i = 0; i < 10; ++i)
        game->pass();
    const std::string output = game->output().substr(printed_before);
    const std::string slot_failure =
        "INI load failed (./Settings/Tarnok Project - Little Hollowmere, Red.ini) with code -1\n";
    EXPECT_THAT(output, testing::HasSubstr(slot_failure));
    EXPECT_EQ(output.find("INI load failed"), output.find(slot_failure)) << output;
    EXPECT_EQ(output.find("INI load failed"), output.rfind("INI load failed")) << output;
    Picture shown = read_render_target(game->manager());
    EXPECT_TRUE(matches_reference(shown, source_tree_path("tests/game/frames/references/game_frame_first_room.png")));
}

}  // namespace
