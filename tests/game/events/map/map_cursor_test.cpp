// The map cursor, the map block and the map targets, called as scripts call them.
#include <gtest/gtest.h>

#include "engine/graphics/shaders.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/map/map_fixture.h"

namespace {

// Type numbers by which object() and instances_of() find the map's objects in the frame.
constexpr int map_player = 67, map_navigator = 129, frame_variables = 47, map_target = 128;

using MapCursor = MapScript;

TEST_F(MapCursor, MovesOnlyInsideTheGridAndReadsItsCellBack)
{
    struct Case {
        int column, row;
        bool moves;
    };
    // The grid has 48 columns and 30 rows, so 47,29 is the last cell, and 48 or 30 is the first
    // value refused on its axis.
    const Case cases[] = {{0, 0, true}, {47, 29, true}, {12, 7, true}, {48, 0, false},
                          {-1, 0, false}, {0, 30, false}, {5, -1, false}};
    Active& cursor = object(map_player);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        // A spot that matches none of the expected cell positions, so both a missing move and an
        // unwanted one are noticed.
        cursor.set_position(1, 2);
        EXPECT_EQ(result_text("f.map_player_move(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")"),
                  c.moves ? "True" : "False");
        if (c.moves) {
            // Cells are 16 pixels wide and high: cell 12,7 lies 192 right of and 112 below the
            // origin.
            EXPECT_EQ(cursor.x, origin_x + 16 * c.column);
            EXPECT_EQ(cursor.y, origin_y + 16 * c.row);
            EXPECT_EQ(result_text("(f.map_player_x(), f.map_player_y())"),
                      "(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")");
        } else {
            EXPECT_EQ(cursor.x, 1);  // stays where it was
            EXPECT_EQ(cursor.y, 2);
        }
        // The value runs opposite to what its name suggests: 0 after a move, 1 after a refusal.
        EXPECT_EQ(game->values().get(GlobalValue::script_success), c.moves ? 0 : 1);
    }
}

TEST_F(MapCursor, ItsCellIsTruncatedTowardZero)
{
    Active& cursor = object(map_player);
    // -17 / 16 is -1.06 and gives -1, where rounding down would give -2; 33 / 16 is 2.06 and gives
    // 2.
    cursor.set_position(origin_x - 17, origin_y + 33);
    EXPECT_EQ(result_text("f.map_player_x()"), "-1");
    EXPECT_EQ(result_text("f.map_player_y()"), "2");
    // Up to 15 pixels left of the grid still reads as column 0, while exactly -32 is row -2. A
    // cell of 0 therefore doesn't prove that the cursor is inside the grid.
    cursor.set_position(origin_x - 15, origin_y - 32);
    EXPECT_EQ(result_text("(f.map_player_x(), f.map_player_y())"), "(0, -2)");
}

TEST_F(MapCursor, IsShownAndHiddenWithTheNavigatorByTheExactTruthTexts)
{
    struct Case {
        const char* argument;
        bool visible;  // afterwards, having started hidden
        const char* is_visible;
    };
    // The truth value and the text spelled exactly like it count the same. 'true' and 1 match
    // neither, so nothing changes: the objects stay hidden, the 7 set below stays stored, and the
    // query answers None.
    const Case cases[] = {{"True", true, "True"},   {"'True'", true, "True"}, {"False", false, "False"},
                          {"'true'", false, "None"}, {"1", false, "None"},    {"'False'", false, "False"}};
    Active& cursor = object(map_player);
    Active& navigator = object(map_navigator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        cursor.set_visible(false);
        navigator.set_visible(false);
        cursor.values->set(MapPlayer_78::shown, 7);  // neither shown nor hidden: the value leaves the answer None
        EXPECT_EQ(result_text(std::string("f.map_player_set_visibility(") + c.argument + ")"), "None");
        EXPECT_EQ(cursor.visible, c.visible);
        EXPECT_EQ(navigator.visible, c.visible);
        EXPECT_EQ(result_text("f.map_player_is_visible()"), c.is_visible);
    }
}

TEST_F(MapCursor, TheMapBlockChangesOnlyFromTheOtherState)
{
    Active& variables = object(frame_variables);
    // The steps run in order on one block value that starts free. Blocking and unblocking answer
    // True only when they change the state, so a repeated call answers False.
    const std::pair<const char*, const char*> steps[] = {
        {"f.map_is_blocked()", "False"}, {"f.map_unblock()", "False"}, {"f.map_block()", "True"},
        {"f.map_block()", "False"},      {"f.map_is_blocked()", "True"}, {"f.map_unblock()", "True"},
        {"f.map_is_blocked()", "False"},
    };
    for (const auto& [expression, result] : steps)
        EXPECT_EQ(result_text(expression), result) << expression;
    // A block value that is neither 0 nor 1 is neither blocked nor free.
    variables.values->set(FrameVariables_57::map_blocked, 2);
    // With 2 stored, both calls refuse, since each one requires the exact opposite state, and the
    // value is left as it was.
    EXPECT_EQ(result_text("(f.map_is_blocked(), f.map_block(), f.map_unblock())"), "(None, False, False)");
    EXPECT_EQ(variables.values->get(FrameVariables_57::map_blocked), 2);
}

class MapTargets : public MapScript {
protected:
    // The targets come from the tests alone, not from the world's save.
    void SetUp() override
    {
        // The base SetUp has to come first, because the save data belongs to the running game.
        MapScript::SetUp();
        save_data().delete_group("Targets");
    }
    std::vector<Active*> live_targets()
    {
        std::vector<Active*> live;
        // A removed target stays in the instance list until the tick ends, marked as destroying.
        // Skipping those lets a test look at the new set straight after a refresh.
        for (FrameObject* target : frame().instances_of(map_target))
            if (!target->destroying)
                live.push_back(static_cast<Active*>(target));
        return live;
    }
};

TEST_F(MapTargets, AreBuiltFromTheSaveDataInKeyOrder)
{
    struct Case {
        const char* key;
        const char* value;
        int x, y, direction;
        const char* group;
        const char* dialog_key;
    };
    // A value holds column, row, kind, dialog group and line key. "3,4,2" gives 3 * 16 = 48, 4 *
    // 16 = 64 and direction 2 + 1 = 3. Missing parts and words count as 0, fractions are kept, and
    // spaces in the texts stay. Kind 31 gives 32, which wraps to direction 0.
    const Case cases[] = {
        {"A Well", "3,4,2,Signs,Well", origin_x + 48, origin_y + 64, 3, "Signs", "Well"},
        {"B Between", "3.5,4", origin_x + 56, origin_y + 64, 1, "", ""},
        {"C Nothing", "", origin_x, origin_y, 1, "", ""},
        {"D Words", "a,b,c, Spaced , Key ", origin_x, origin_y, 1, " Spaced ", " Key "},
        {"E Behind", "-2,1,31", origin_x - 32, origin_y + 16, 0, "", ""},  // kinds keep 5 bits
    };
    // The leading letters make the writing order and the alphabetical order the same, so target i
    // belongs to case i.
    for (const Case& c : cases)
        save_data().write_string("Targets", c.key, c.value);
    EXPECT_EQ(result_text("f.map_target_refresh()"), "None");
    const std::vector<Active*> targets = live_targets();
    // Fatal, because the loop below indexes the cases by target number.
    ASSERT_EQ(targets.size(), std::size(cases));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.value);
        EXPECT_EQ(targets[i]->x, c.x);
        EXPECT_EQ(targets[i]->y, c.y);
        EXPECT_EQ(targets[i]->get_direction(), c.direction);
        EXPECT_EQ(targets[i]->strings->get(MapTarget_140::dialog_group), c.group);
        EXPECT_EQ(targets[i]->strings->get(MapTarget_140::line_key), c.dialog_key);
        EXPECT_EQ(targets[i]->layer_index, 9);
        EXPECT_EQ(targets[i]->shader, &additive_shader);
    }
}

TEST_F(MapTargets, ARefreshWithoutTargetsRemovesThemAndLeavesAnEmptyGroup)
{
    save_data().write_string("Targets", "Old", "1,1,1");
    result_text("f.map_target_refresh()");
    // Makes sure there is a target for the second refresh to remove.
    ASSERT_EQ(live_targets().size(), 1u);
    save_data().delete_group("Targets");
    result_text("f.map_target_refresh()");
    game->pass();  // removals take effect at the end of the tick
    EXPECT_TRUE(frame().instances_of(map_target).empty());
    // The group was deleted above, so it is the refresh that creates it again, without keys.
    EXPECT_TRUE(save_data().group_exists("Targets"));
    EXPECT_EQ(save_data().key_count("Targets"), 0);
}

TEST_F(MapTargets, TwoRefreshesInOneTickLeaveOneSet)
{
    save_data().write_string("Targets", "One", "1,1,1");
    save_data().write_string("Targets", "Two", "2,2,2");
    // The second refresh must also remove the two targets made moments before in the same tick.
    // Four objects exist until the pass ends, and two remain.
    result_text("f.map_target_refresh()");
    result_text("f.map_target_refresh()");
    game->pass();
    EXPECT_EQ(frame().instances_of(map_target).size(), 2u);
}

}  // namespace
