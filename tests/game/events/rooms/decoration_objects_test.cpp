// The room's decoration objects, made by the room contents from the room's object list and the
// world's decoration definitions: one decoration per group, its values drawn from the definition,
// the room's own keys and overrides applied, and every step of a group acting on all decorations
// of its object ID.
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "tests/game/events/rooms/room_loading_fixture.h"

namespace {

using table_cases::PrintTo;

// Runs a table of cases through the room load and compares the decorations found in the frame with
// worked values. Each case carries the text of a room's object list, the keys of one definition
// and a check. The definition and the room go into the world before the start, because the load
// reads them from there. The load then runs through the room contents group, and the check
// receives the instances of Object_62 that it left.
constexpr int room_x = 6, room_y = -2;
constexpr int origin_x = -31, origin_y = -26;  // the grid origin that a room load starts with

// A decoration definition of the tests, named "Test Decoration" in the definitions file.
constexpr const char* definition = "Test Decoration";

// One row of the table: the input as ini text and keys, and the check of the result. With no keys
// the definition has no group at all, since the old one is deleted and nothing is written back.
struct DecorationCase {
    const char* name;
    std::string objects;                                     // the room's object list, after [General]
    std::vector<std::pair<std::string, std::string>> keys;  // the definition's keys
    // Gets the decorations in the order of the groups that made them. A failed size assertion
    // leaves the check at once, so front() and the indexes are not used on a shorter list.
    std::function<void(const SelectionList&)> check;
};

double value(const FrameObject* decoration, int index)
{
    return value_of(decoration, index);
}

class DecorationObjects : public RoomLoadingTest, public testing::WithParamInterface<DecorationCase> {
protected:
    // Prepares the world, then loads the room. The assertions in here end only this function, so
    // the caller has to ask HasFatalFailure before it looks at the result.
    void build(const DecorationCase& c)
    {
        edit_ini_file(world, "World/Objects/Objects.ini", [&c](INI& definitions) {
            // Clearing the group first leaves exactly the case's keys in it, with none from the
            // world's own file.
            definitions.delete_group(definition);
            for (const auto& [key, text] : c.keys)
                definitions.write_string(definition, key, text);
        });
        TestRoom room;
        room.objects = "[General]\n" + c.objects;
        start_in(room_x, room_y, room);
        // A failure inside start_in returns here as usual, and without this test the load would go
        // on from a failed start.
        if (!HasFatalFailure()) {
            ASSERT_TRUE(load_through(group_room_contents));
        }
    }
};

TEST_P(DecorationObjects, AreMadeFromTheRoomsGroupsAndTheirDefinitions)
{
    build(GetParam());
    if (!HasFatalFailure())
        GetParam().check(frame().instances_of(Object_62::type_id));
}

const DecorationCase decoration_cases[] = {
    {"AGroupWithoutItsKeysMakesOneBareDecorationAtTheOrigin", "[Bare]\nNote=nothing of a decoration\n", {},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         const FrameObject* decoration = made.front();
         // With no X or Y the offset counts as 0, which leaves the grid origin itself.
         EXPECT_EQ(decoration->x, origin_x);
         EXPECT_EQ(decoration->y, origin_y);
         for (int index : {Object_62::object_id, Object_62::rotation_speed, Object_62::base_angle,
                           Object_62::transparency, Object_62::scale_percent, Object_62::movement_speed,
                           Object_62::sync_output, Object_62::depth})
             EXPECT_EQ(value(decoration, index), 0) << "value " << index;
         EXPECT_EQ(string_of(decoration, Object_62::sync_track), "0") << "the default sync track";
         EXPECT_EQ(string_of(decoration, Object_62::sync_routing), "");
     }},
    {"APlaceIsTruncatedTowardZero", "[Object 0]\nObject ID=0\nX=100.7\nY=10.5\n", {},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         // The origin is added before the fraction is dropped: -31 + 100.7 = 69.7 gives 69, and
         // -26 + 10.5 = -15.5 gives -15. Truncating 10.5 first would give -16, as would rounding
         // down.
         EXPECT_EQ(made.front()->x, 69);
         EXPECT_EQ(made.front()->y, -15);
         EXPECT_EQ(value(made.front(), Object_62::home_x), 69) << "its home";
         EXPECT_EQ(value(made.front(), Object_62::home_y), -15);
     }},
    {"TheRoomsAngleAddsToTheDefinitionsAndItsColourTintsIt",
     "[Object 0]\nObject=Test Decoration\nObject ID=0\nAngle=10\nRGB Coefficient=255\n", {{"Angle", "20"}},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         // The room's 10 plus the definition's 20; equal ends are not needed here, as Angle is a
         // single value and not a range.
         EXPECT_EQ(value(made.front(), Object_62::base_angle), 30);
         const Color tint = made.front()->blend_color;
         // The coefficient holds red in its lowest byte, so 255 is pure red and not blue.
         EXPECT_EQ(tint.r, 255);
         EXPECT_EQ(tint.g, 0);
         EXPECT_EQ(tint.b, 0);
     }},
    {"ARangeGivenTheWrongWayRoundDrawsBetweenItsEnds", "[Object 0]\nObject=Test Decoration\nObject ID=0\n",
     {{"Scale Min", "3"}, {"Scale Max", "1"}},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         // The draw is random, so only its bounds can be checked.
         EXPECT_GE(value(made.front(), Object_62::scale_percent), 1);
         EXPECT_LE(value(made.front(), Object_62::scale_percent), 3);
     }},
    {"AnInvertChanceOfAHundredAlwaysTurnsTheRotationRound", "[Object 0]\nObject=Test Decoration\nObject ID=0\n",
     {{"Rotation Speed Min", "2"}, {"Rotation Speed Max", "2"}, {"Rotation Speed Invert Chance", "100"}},
     [](const SelectionList& made) { EXPECT_EQ(value(made.front(), Object_62::rotation_speed), -2); }},
    {"AnInvertChanceOfZeroNeverTurnsTheRotationRound", "[Object 0]\nObject=Test Decoration\nObject ID=0\n",
     {{"Rotation Speed Min", "2"}, {"Rotation Speed Max", "2"}, {"Rotation Speed Invert Chance", "0"}},
     [](const SelectionList& made) { EXPECT_EQ(value(made.front(), Object_62::rotation_speed), 2); }},
    {"OverridesThatArePresentSetTheirValueEvenWhenNotANumber",
     "[Object 0]\nObject=Test Decoration\nObject ID=0\nLayer Override=high\nSync Track Override=0\n"
     "Transparency Override=40\nMovement Speed Override=3\n",
     {{"Layer", "7"}, {"Sync Track", "Beat"}, {"Transparency Min", "90"}, {"Transparency Max", "90"}},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         // The override's presence decides, not its content: "high" still replaces the
         // definition's 7.
         EXPECT_EQ(value(made.front(), Object_62::depth), 0) << "letters read as 0";
         // "0" is also the default track, yet it displaces "Beat", so it is not taken for a
         // missing override.
         EXPECT_EQ(string_of(made.front(), Object_62::sync_track), "0") << "a present override replaces the track";
         // Both ends of the definition's range are 90, so a 40 can come only from the override.
         EXPECT_EQ(value(made.front(), Object_62::transparency), 40);
         EXPECT_EQ(value(made.front(), Object_62::movement_speed), 3);
     }},
    {"AScaleMultiplierOnlyInTheIdGroupScalesToNothing",
     "[Deco]\nObject=Test Decoration\nObject ID=7\n[Object 7]\nScale Multiplier=2\n",
     {{"Scale Min", "50"}, {"Scale Max", "50"}},
     [](const SelectionList& made) {
         // [Deco] names ID 7, and [Object 7] is both the ID's group and a group of the list in its
         // own right.
         ASSERT_EQ(made.size(), 2u) << "the ID group makes a decoration of its own too";
         // The definition draws exactly 50, so the multiplier of 2 would give 100 if it took
         // effect; the result is 0 instead.
         for (const FrameObject* decoration : made)
             EXPECT_EQ(value(decoration, Object_62::scale_percent), 0);
     }},
    {"TheIdGroupsKeysFollowThePlayerMoveAndInvertTheSync",
     "[Object 3]\nObject=Test Decoration\nObject ID=3\nFollow Player=1\nMovement Angle=90\nInvert Sync Amount=1\n",
     {{"Sync Amount", "25"}, {"Sync Inertia", "60"}},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 1u);
         // Here the group's name matches its own ID, so one group serves as both the room's group
         // and the ID's group.
         EXPECT_EQ(value(made.front(), Object_62::follow_player), 1);
         EXPECT_EQ(value(made.front(), Object_62::movement_direction), 90);
         // Inverting changes the sign of the amount, 25 to -25, and leaves the inertia of 60
         // alone.
         EXPECT_EQ(value(made.front(), Object_62::sync_amount), -25);
         EXPECT_EQ(value(made.front(), Object_62::sync_inertia), 60);
     }},
    {"AFlipOfOneMirrorsAndAnyOtherFlipDoesNot",
     "[Object 1]\nObject=Test Decoration\nObject ID=1\nFlip=1\n[Object 2]\nObject=Test Decoration\nObject ID=2\nFlip=2\n",
     {},
     [](const SelectionList& made) {
         // Different IDs keep the two groups' steps apart, so neither flip reaches the other
         // decoration.
         ASSERT_EQ(made.size(), 2u);
         EXPECT_TRUE(as_picture(made[0])->flip_x);
         EXPECT_EQ(value(made[0], Object_62::flipped), 1);
         EXPECT_FALSE(as_picture(made[1])->flip_x);
         // The stored value is the outcome, 0 or 1, and not the 2 written in the room.
         EXPECT_EQ(value(made[1], Object_62::flipped), 0);
     }},
    {"ASecondGroupOfTheSameIdMakesBothOver",
     "[Object 0]\nObject ID=5\nX=100\n[Object 1]\nObject=Test Decoration\nObject ID=5\nX=300\nIdentifier=Twin\n",
     {{"Layer", "4"}},
     [](const SelectionList& made) {
         ASSERT_EQ(made.size(), 2u);
         for (const FrameObject* decoration : made) {
             // The first decoration was given X=100 and no definition, but the second group's
             // steps reach it too through ID 5. Both end at -31 + 300 = 269 with the second
             // group's layer, definition and identifier.
             EXPECT_EQ(decoration->x, origin_x + 300);
             EXPECT_EQ(value(decoration, Object_62::depth), 4);
             EXPECT_EQ(string_of(decoration, Object_62::definition), definition);
             EXPECT_EQ(string_of(decoration, Object_62::identifier), "Twin");
         }
     }},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DecorationObjects, testing::ValuesIn(decoration_cases),
                         [](const testing::TestParamInfo<DecorationCase>& info) { return std::string(info.param.name); });

}  // namespace
