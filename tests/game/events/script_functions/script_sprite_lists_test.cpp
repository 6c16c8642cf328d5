// Room sprites by kind and identifier: deletion, identifier lists, and the type lists behind them.
#include <gmock/gmock.h>

#include <map>
#include <string_view>

#include "engine/objects/instance_ref.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_type_list.h"
#include "tests/game/events/game_frame_test.h"

namespace {

using testing::ElementsAre;

// The qualifier list is an array of type ids ended by a 0, and the test builds one sprite of each
// type through its entry in the object type list. A name in kinds and an id in qualifier_sprites
// belong together by position, so a type added or moved in one needs the same change in the other.
TEST(EventObjectTypes, TheRoomSpritesAreTheFortyTwoTypesThatCarryAKind)
{
    // "DODU DOZUV" stands here three times because three types share that kind. "Item" is absent:
    // items are not among these types and carry their identifier in a slot of their own.
    const char* kinds[] = {
        "Lava", "Orb", "Water", "Switch Block", "Switch Block Switch", "Attack Block", "Shift Block", "Bell",
        "Grey Switch", "Dropper", "Drop", "Conductor Block", "Checkpoint", "Tile Modifier", "Time Block",
        "Time Block Switch", "Time Block Countdown", "Hide Block", "Bouncy Ring", "Door", "Save Point", "Slime",
        "Function", "Dynamically set to name of parent", "NPC", "Walker", "Shape Shifter", "Dancy Area",
        "Simple Animation", "Birdie", "Firefly", "Bell Hit Device", "Item Light", "Warp Symbol", "Interact Walker",
        "Invisible Kill Sprite", "Minimap", "Popcorn", "Danger Sync Block", "DODU DOZUV", "DODU DOZUV",
        "DODU DOZUV"};
    std::map<int, const ObjectTypeEntry*> by_id;
    for (const ObjectTypeEntry& entry : object_type_list())
        by_id[entry.type_id] = &entry;
    int count = 0;
    for (const int* id = qualifier_sprites; *id; ++id, ++count) {
        // Stops a list that has grown before kinds[42] is read past the end; a list that has
        // shrunk is caught by the count after the loop.
        ASSERT_LT(count, 42);
        // Must come before by_id[*id], which would insert a null entry for an unknown id and then
        // be dereferenced.
        ASSERT_TRUE(by_id.count(*id)) << *id;
        std::unique_ptr<FrameObject> sprite(by_id[*id]->construct(0, 0));
        EXPECT_EQ(string_of(sprite.get(), SpriteTag::kind), kinds[count]) << by_id[*id]->class_name;
        EXPECT_EQ(string_of(sprite.get(), SpriteTag::identifier), "Unset") << by_id[*id]->class_name;
    }
    EXPECT_EQ(count, 42);
}

class SpriteLists : public GameFrameTest {
protected:
    // Works for the types that keep their identifier in the common SpriteTag slot; items need
    // item() instead.
    template <typename Type>
    Type* sprite(const std::string& identifier)
    {
        Type* object = place<Type>(100, 100);
        set_string(object, SpriteTag::identifier, identifier);
        return object;
    }
    // An item with its light, as the sprite factory makes them.
    ItemSprite_129* item(const std::string& identifier, bool with_light = true)
    {
        auto* made = place<ItemSprite_129>(200, 200);
        set_string(made, ItemSprite_129::identifier, identifier);
        if (with_light) {
            auto* light = place<ItemLight_168>(200, 200);
            // The light points to its item by an instance reference stored as a number, and also
            // repeats the identifier, so it can be found either through the item or by its own
            // kind.
            set_value(light, ItemLight_168::item, make_instance_ref(made).to_number());
            set_string(light, ItemLight_168::identifier, identifier);
            lights.push_back(light);
        }
        return made;
    }
    // The lights in the order they were made. An item made without a light takes no place here, so
    // indexes match the items only while each one has a light.
    std::vector<ItemLight_168*> lights;
};

// A sprite goes only if both kind and identifier match: y has another identifier and the bell
// another kind, so both stay. Deletion merely sets destroying; the object itself remains until the
// tick ends.
TEST_F(SpriteLists, DeleteTakesEverySpriteOfTheKindAndIdentifier)
{
    Door_119* x1 = sprite<Door_119>("x");
    Door_119* x2 = sprite<Door_119>("x");
    Door_119* y = sprite<Door_119>("y");
    Bell_93* bell = sprite<Bell_93>("x");
    EXPECT_EQ(result_text("f.sprite_delete('door', 'x')"), "False");  // kinds are compared exactly
    EXPECT_FALSE(x1->destroying);
    // script_success is 1 after a call that found nothing and 0 after one that succeeded.
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 1);
    EXPECT_EQ(result_text("f.sprite_delete('Door', 'x')"), "True");
    EXPECT_TRUE(x1->destroying);
    EXPECT_TRUE(x2->destroying);
    EXPECT_FALSE(y->destroying);
    EXPECT_FALSE(bell->destroying);
    EXPECT_EQ(game->values().get(GlobalValue::script_success), 0);
    // Until the end of the tick the deleted doors are still there to be found.
    EXPECT_EQ(result_text("f.sprite_delete('Door', 'x')"), "True");
    game->pass();
    EXPECT_EQ(result_text("f.sprite_delete('Door', 'x')"), "False");
}

// The number 3 matches the identifier "3". An empty identifier is an ordinary value that selects
// the sprites whose identifier is empty.
TEST_F(SpriteLists, DeleteComparesNumbersAndEmptyIdentifiersAsText)
{
    Door_119* numbered = sprite<Door_119>("3");
    Door_119* unnamed = sprite<Door_119>("");
    EXPECT_EQ(result_text("f.sprite_delete('Door', 3)"), "True");
    EXPECT_TRUE(numbered->destroying);
    EXPECT_FALSE(unnamed->destroying);
    EXPECT_EQ(result_text("f.sprite_delete('Door', '')"), "True");
    EXPECT_TRUE(unnamed->destroying);
}

TEST_F(SpriteLists, DeletingItemsTakesTheLightOfTheFirstItemOnly)
{
    ItemSprite_129* first = item("k");
    ItemSprite_129* second = item("k");
    ItemSprite_129* other = item("j");
    EXPECT_EQ(result_text("f.sprite_delete('Item', 'k')"), "True");
    EXPECT_TRUE(first->destroying);
    EXPECT_TRUE(second->destroying);
    EXPECT_FALSE(other->destroying);
    // Both items named "k" are marked, but only the light belonging to the first of them;
    // lights[1] belongs to the second item and stays, as does lights[2] of "j".
    EXPECT_TRUE(lights[0]->destroying);
    EXPECT_FALSE(lights[1]->destroying);
    EXPECT_FALSE(lights[2]->destroying);
}

// For the kind "Item" the light is part of the condition: with no light to be found, the call
// gives False and leaves the item alone.
TEST_F(SpriteLists, AnItemWithoutItsLightIsNotDeleted)
{
    ItemSprite_129* lonely = item("k", false);
    EXPECT_EQ(result_text("f.sprite_delete('Item', 'k')"), "False");
    EXPECT_FALSE(lonely->destroying);
}

TEST_F(SpriteLists, ItemLightsAreDeletedByTheirOwnKind)
{
    ItemSprite_129* kept_item = item("k");
    EXPECT_EQ(result_text("f.sprite_delete('Item Light', 'k')"), "True");
    EXPECT_TRUE(lights[0]->destroying);
    EXPECT_FALSE(kept_item->destroying);
}

TEST_F(SpriteLists, ListsGiveEveryIdentifierOrEachOnce)
{
    sprite<Door_119>("A");
    sprite<Door_119>("B");
    sprite<Door_119>("A");
    sprite<Bell_93>("C");
    struct Case {
        const char* expression;
        const char* list;
        // The text that the call leaves in scratch_text, each listed identifier in brackets. With
        // 'True' an identifier is skipped if its bracketed form is already in that text: the
        // second "A" is found in "[A][B]".
        const char* accumulated;
    } cases[] = {
        {"f.sprite_list_identifiers('Door', 'False')", "['A', 'B', 'A']", "[A][B][A]"},
        {"f.sprite_list_identifiers('Door', 'True')", "['A', 'B']", "[A][B]"},
        {"f.sprite_list_identifiers('Door', True)", "['A', 'B']", "[A][B]"},
        {"f.sprite_list_identifiers('Door', 'true')", "[]", ""},
        {"f.sprite_list_identifiers('Door', 'yes')", "[]", ""},
        {"f.sprite_list_identifiers('door', 'False')", "[]", ""},
        {"f.sprite_list_identifiers('Bell', 'False')", "['C']", "[C]"},
    };
    // Each call starts its text afresh, so "[A][B][A]" from the first row does not leak into the
    // second. The flag counts only as the exact text True or False, which the script value True
    // also becomes; 'true' and 'yes' list nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(result_text(c.expression), c.list) << c.expression;
        EXPECT_EQ(game->strings().get(GlobalString::scratch_text), c.accumulated) << c.expression;
    }
}

// The sprites are made in the order spot, knite, mask but listed as knite, mask, spot: types come
// in the order of the qualifier list, whatever the order of creation.
TEST_F(SpriteLists, ASharedKindListsItsTypesInQualifierOrder)
{
    sprite<LAZAKILLSPOT_253>("spot");
    sprite<DODUDOZUV_213>("knite");
    sprite<LAZAMAZK_252>("mask");
    EXPECT_EQ(result_text("f.sprite_list_identifiers('DODU DOZUV', 'False')"), "['knite', 'mask', 'spot']");
}

TEST_F(SpriteLists, ItemsAreListedByTheirOwnIdentifier)
{
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Item', 'True')"), "[]");
    EXPECT_EQ(game->strings().get(GlobalString::scratch_text), "");
    item("a");
    item("b", false);  // listing needs no light
    item("a");
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Item', 'True')"), "['a', 'b']");
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Item', 'False')"), "['a', 'b', 'a']");
    // Three items but two lights, since "b" was made without one.
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Item Light', 'False')"), "['a', 'a']");
}

// The search trace: "b" is looked up as "[b]", which "[ab]" lacks, so it is listed. "a][b" becomes
// "[a][b]", absent from "[ab][b]", and is listed too. The second "b" is then found, and an empty
// identifier counts as "[]", so it is listed once.
TEST_F(SpriteLists, UniquenessIsATextSearchInTheAccumulatedIdentifiers)
{
    sprite<Door_119>("ab");
    sprite<Door_119>("b");
    sprite<Door_119>("a][b");
    sprite<Door_119>("b");
    sprite<Door_119>("");
    sprite<Door_119>("");
    // [ab] does not hold [b]; after [a][b] was added, it does.
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Door', 'True')"), "['ab', 'b', 'a][b', '']");
}

TEST_F(SpriteLists, ASpriteDeletedThisTickIsStillListed)
{
    sprite<Door_119>("gone");
    EXPECT_EQ(result_text("f.sprite_delete('Door', 'gone')"), "True");
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Door', 'False')"), "['gone']");
    // Ending the tick removes the marked door, and only then does the list come back empty.
    game->pass();
    EXPECT_EQ(result_text("f.sprite_list_identifiers('Door', 'False')"), "[]");
}

// Runs the loop bodies directly, without the script function that normally prepares the scratch
// values, so the test must set both of them itself.
TEST_F(SpriteLists, ListBodiesAppendToTheListInTheScratchValue)
{
    Door_119* door = sprite<Door_119>("d");
    game->strings().set(GlobalString::scratch_text, "[d]");
    game->values().set(GlobalValue::scratch_a, 0);  // no list: the identifier is only accumulated
    EXPECT_TRUE(frame().run_named_foreach_loop("sprite_door_list_identifiers(False)", door));
    EXPECT_EQ(game->strings().get(GlobalString::scratch_text), "[d][d]");
    // The True body finds "[d]" in the text and adds nothing, yet it still returns true and
    // records the door as the loop's object.
    EXPECT_TRUE(frame().run_named_foreach_loop("sprite_door_list_identifiers(True)", door));
    EXPECT_EQ(game->strings().get(GlobalString::scratch_text), "[d][d]");
    EXPECT_EQ(frame().foreach_object(loop_sprite_door_list_identifiers_true), door);
}

}  // namespace
