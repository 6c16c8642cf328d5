// The sprite factory as room loads run it: the entries it takes and in which order, how it splits
// kind and number, where it places the first object, and the colour swap and identifier of each
// pass.
#include <gmock/gmock.h>

#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/qualifier_values.h"
#include "tests/game/events/sprites/sprite_factory_fixture.h"

namespace {

using testing::ElementsAre;

std::vector<int> type_ids(const std::vector<FrameObject*>& objects)
{
    std::vector<int> ids;
    for (FrameObject* object : objects)
        ids.push_back(object->type_id);
    return ids;
}

std::vector<std::string> identifiers(const std::vector<FrameObject*>& objects)
{
    std::vector<std::string> texts;
    for (FrameObject* object : objects)
        texts.push_back(string_of(object, SpriteTag::identifier));
    return texts;
}

class SpriteFactory : public SpriteFactoryTest {};

// The text is cut at its last space: what stands before is the kind, what follows is read as a
// number, and a text without a space is all kind with number 0. "Bouncy Ring" therefore becomes
// the kind "Bouncy" and makes nothing, while "Bouncy Ring 0" works. The kind must match exactly,
// so "lava" and "Lava" with an extra space make nothing either.
TEST_F(SpriteFactory, SplitsTheSpriteTextAtItsLastSpace)
{
    struct Split {
        std::string text, kind;
        double number;
        std::size_t made;
    };
    // Numbers are read leniently: "2x" counts as 2, and a rest that is empty or a word counts as
    // 0.
    const std::vector<Split> cases = {
        {"Lava 3", "Lava", 3, 1},
        {"Tile Modifier 1", "Tile Modifier", 1, 1},
        {"Bouncy Ring", "Bouncy", 0, 0},  // a kind with a space needs its number
        {"Bouncy Ring 0", "Bouncy Ring", 0, 1},
        {"Orb", "Orb", 0, 1},
        {"Lava ", "Lava", 0, 1},
        {"Lava 2x", "Lava", 2, 1},
        {"lava 1", "lava", 1, 0},
        {"Lava  1", "Lava ", 1, 0},
        {"DODU DOZUV", "DODU", 0, 0},
        {"", "", 0, 0},
    };
    std::vector<std::string> lists;
    for (const Split& split : cases)
        lists.push_back(entry("Sprite=" + split.text));
    // Each list gets a room of its own, and the callback runs while the render variables still
    // hold that entry's split. The room index is also the index into cases, so both vectors must
    // keep the same order.
    make_sprites_room_by_room(lists, [&](std::size_t room, const std::vector<FrameObject*>& made) {
        const Split& split = cases[room];
        SCOPED_TRACE("'" + split.text + "'");
        EXPECT_EQ(made.size(), split.made);
        EXPECT_EQ(string_of(&render_variables(), RenderVariables_44::sprite_kind), split.kind);
        EXPECT_EQ(value_of(&render_variables(), RenderVariables_44::sprite_number), split.number);
    });
}

// Group names are compared as text, so "Sprite 10" comes before "Sprite 2" and the door is made
// first although the list names it last. Null Sprite makes nothing even though it holds a valid
// Sprite key.
TEST_F(SpriteFactory, TakesTheEntriesInGroupNameOrderAndSkipsTheListsOwnGroups)
{
    const auto made = make_sprites("[General]\nSprite Count=3\n[Null Sprite]\nSprite=Orb 0\n"
                                   "[Sprite 2]\nSprite=Orb 0\n[Sprite 10]\nSprite=Door 0\n");
    EXPECT_THAT(type_ids(made), ElementsAre(Door_119::type_id, Orb_70::type_id));
}

// An entry without a key for the world's adventure is taken, and so is one that only names another
// adventure. Where the key is present, 1 and 1.0 pass, 0, 2 and 1.5 do not, and "yes", which holds
// no number, passes as well.
TEST_F(SpriteFactory, AnEntryBelongsToTheAdventureWhoseKeyIsExactlyOne)
{
    // The generated world's adventure is "Red".
    struct Filter {
        std::string key;
        std::size_t made;
    };
    const std::vector<Filter> cases = {{"", 1},       {"\nRed=1", 1}, {"\nRed=1.0", 1}, {"\nRed=yes", 1},
                                       {"\nRed=0", 0}, {"\nRed=2", 0}, {"\nRed=1.5", 0}, {"\nOther=0", 1}};
    std::vector<std::string> lists;
    for (const Filter& filter : cases)
        lists.push_back(entry("Sprite=Orb 0" + filter.key));
    make_sprites_room_by_room(lists, [&](std::size_t room, const std::vector<FrameObject*>& made) {
        SCOPED_TRACE(cases[room].key);
        EXPECT_EQ(made.size(), cases[room].made);
    });
}

// The orb's place is 32 * key + 16, cut toward zero: X=1.5 gives 48 + 16 = 64, and X=-1.3 gives
// -41.6 + 16 = -25.6, which becomes -25 where rounding down would give -26. A missing key and the
// text "abc" both count as 0.
TEST_F(SpriteFactory, PlacesOnTheGridTruncatingTowardZero)
{
    // The factory's place in the room; the contents step then moves it onto the room's tile grid.
    struct Place {
        std::string keys;
        int x, y;
    };
    const std::vector<Place> cases = {
        {"", 16, 16}, {"\nX=1.5\nY=2", 64, 80}, {"\nX=-1.3\nY=-1", -25, -16}, {"\nX=abc", 16, 16}};
    std::vector<std::string> lists;
    for (const Place& place : cases)
        lists.push_back(entry("Sprite=Orb 0" + place.keys));
    make_sprites_room_by_room(lists, [&](std::size_t room, const std::vector<FrameObject*>& made) {
        const Place& place = cases[room];
        SCOPED_TRACE(place.keys);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->x, tile_grid_x + place.x);
        EXPECT_EQ(made[0]->y, tile_grid_y + place.y);
    });
}

TEST_F(SpriteFactory, WithoutSwapKeysTheKindsOwnShaderStays)
{
    const auto made = make_sprite("Sprite=Firefly 0");
    EXPECT_EQ(frame().global_values->get(GlobalValue::script_success), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->shader, &additive_shader);
}

// A channel without a key keeps its default, so with only Swap Green=255 given, r stays 255 and b
// stays 16711680 while g takes 255. The bell entry makes two objects, and both get the mixer.
TEST_F(SpriteFactory, ASwapKeyThatDiffersDrawsEveryNewSpriteThroughTheMixer)
{
    const auto made = make_sprites({entry("Sprite=Bell 0\nSwap Green=255"), entry("Sprite=Firefly 0\nSwap Blue=1")});
    EXPECT_EQ(frame().global_values->get(GlobalValue::script_success), 1);
    ASSERT_EQ(made.size(), 2u);
    for (FrameObject* object : made) {
        EXPECT_EQ(object->shader, &mixer_shader);
        EXPECT_EQ(object->get_shader_parameter("r"), 255);
        EXPECT_EQ(object->get_shader_parameter("g"), 255);
        EXPECT_EQ(object->get_shader_parameter("b"), 16711680);
    }
    // The mixer replaces a kind's own shader.
    const auto firefly = next_room();
    ASSERT_EQ(firefly.size(), 1u);
    EXPECT_EQ(firefly[0]->shader, &mixer_shader);
}

// One identifier goes to everything the entry made, here the save point and its interaction ring.
// The orb in the second room has no Identifier key and gets an empty text, not the one used
// before.
TEST_F(SpriteFactory, TheIdentifierTagsWhatThePassMade)
{
    EXPECT_THAT(identifiers(make_sprites({entry("Sprite=Save Point 0\nIdentifier=Rest"), entry("Sprite=Orb 0")})),
                ElementsAre("Rest", "Rest"));
    EXPECT_THAT(identifiers(next_room()), ElementsAre(""));
}

// Unset is the mark by which a pass finds the objects it still has to tag. Entry A writes that
// very mark on its orb, so B's pass picks up the orb along with its own door and gives both its
// identifier and colours.
TEST_F(SpriteFactory, AnEntryTaggedUnsetLeavesItsObjectsToTheNextEntry)
{
    const auto made = make_sprites("[A]\nSprite=Orb 0\nIdentifier=Unset\n"
                                   "[B]\nSprite=Door 0\nIdentifier=Pair\nSwap Red=65280\n");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_THAT(identifiers(made), ElementsAre("Pair", "Pair"));
    EXPECT_EQ(made[0]->shader, &mixer_shader);
    EXPECT_EQ(made[0]->get_shader_parameter("r"), 65280);
}

// An item makes two objects and a DODU DOZUV three, so the entries start at indexes 0, 2, 4 and 7
// and make 2 + 2 + 3 + 3 = 10 in all. Repeating each kind shows that a companion does not link to
// an earlier entry's object.
TEST_F(SpriteFactory, CompanionsLinkToTheFirstObjectOfTheirOwnEntry)
{
    const auto made = make_sprites("[A]\nSprite=Item 0\nIdentifier=One\n[B]\nSprite=Item 0\nX=3\nIdentifier=Two\n"
                                   "[C]\nSprite=DODU DOZUV 0\n[D]\nSprite=DODU DOZUV 0\nY=4\n");
    ASSERT_EQ(made.size(), 10u);
    for (std::size_t first : {0u, 2u})
        EXPECT_EQ(value_of(made[first + 1], ItemLight_168::item), make_instance_ref(made[first]).to_number());
    for (std::size_t first : {4u, 7u})
        for (std::size_t companion : {first + 1, first + 2})
            EXPECT_EQ(value_of(made[companion], LAZAMAZK_252::creature), make_instance_ref(made[first]).to_number());
    EXPECT_THAT(identifiers({made[1], made[3]}), ElementsAre("One", "Two"));
}

// Tagging and swapping run even when the kind matches nothing, so the left-over orb takes the
// teapot's identifier and shader. In the second room another orb follows: the first is already
// tagged "Tea" by then and is no longer open to the later pass.
TEST_F(SpriteFactory, AnUnknownKindMakesNothingButStillSetsTheSwapFlag)
{
    // The first entry's orb is left unset, as the pass's own objects are until it tags them.
    const std::string unset_orb = "[A]\nSprite=Orb 0\nIdentifier=Unset\n";
    const std::string teapot = "[B]\nSprite=Teapot 0\nSwap Red=0\nIdentifier=Tea\n";
    const auto made = make_sprites({unset_orb + teapot, unset_orb + teapot + "[C]\nSprite=Orb 0\nIdentifier=Later\n"});
    ASSERT_EQ(made.size(), 1u) << "the teapot made nothing";
    FrameObject* unset = made[0];
    EXPECT_EQ(frame().global_values->get(GlobalValue::script_success), 1);
    EXPECT_EQ(string_of(unset, Orb_70::identifier), "Tea");
    EXPECT_EQ(unset->shader, &mixer_shader);
    const auto with_later = next_room();
    ASSERT_EQ(with_later.size(), 2u);
    EXPECT_EQ(string_of(with_later[0], Orb_70::identifier), "Tea");
    EXPECT_EQ(string_of(with_later[1], Orb_70::identifier), "Later");
}

// The first call brings the load to the step where the factory works. The same entry is then given
// to the factory at two later moments, and both times it has to return without making anything.
TEST_F(SpriteFactory, MakesNothingWhileTheRoomsContentsAreNotBeingBuilt)
{
    make_sprites(entry("Sprite=Orb 0"));
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself before it drives the load further.
    ASSERT_FALSE(HasFatalFailure());
    // A later step of the room's load.
    ASSERT_TRUE(load_through(group_room_layering));
    EXPECT_TRUE(run_factory_on(entry("Sprite=Orb 0")).empty());
    // Running play, the load over.
    ASSERT_TRUE(play());
    EXPECT_TRUE(run_factory_on(entry("Sprite=Orb 0")).empty());
}

TEST_F(SpriteFactory, BuildsTheGeneratedWorldsRooms)
{
    const auto meadow = make_world_room_sprites();
    EXPECT_THAT(type_ids(meadow),
                ElementsAre(SimpleAnimation_148::type_id, Firefly_151::type_id, BouncyRing_118::type_id, Orb_70::type_id,
                            Minimap_193::type_id, DancyArea_146::type_id, Function_139::type_id));
    EXPECT_THAT(identifiers(meadow), ElementsAre("", "Glow", "Ring", "Spark", "Chart", "Dance Floor", "Jump Hint"));
    ASSERT_EQ(meadow.size(), 7u);
    EXPECT_EQ(meadow[2]->shader, &mixer_shader);
    // The room on the meadow's right.
    const auto clearing = next_room();
    EXPECT_THAT(type_ids(clearing),
                ElementsAre(ItemSprite_129::type_id, ItemLight_168::type_id, Checkpoint_100::type_id,
                            SavePoint_120::type_id, PlayerInteractionRing_142::type_id, Lava_64::type_id,
                            Lava_64::type_id, InvisibleKillSprite_184::type_id, Bell_93::type_id,
                            BellHitDevice_159::type_id, Walker_144::type_id, TileModifier_101::type_id));
    ASSERT_EQ(clearing.size(), 12u);
    EXPECT_EQ(string_of(clearing[10], Walker_144::settings_group), "Beetle");
}

}  // namespace
