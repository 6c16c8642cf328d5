// Every generated object type, constructed: ids, names, the class-wide animation tables and the
// random start directions.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "engine/objects/active.h"
#include "engine/objects/random.h"
#include "game/assets/image_bank.h"
#include "game/objects/object_type_list.h"
#include "game/objects/object_types.h"
#include "tests/game/objects/listed_object.h"

namespace {

// The returned pointer owns what the entry's construct function makes, so each object is deleted
// when the local that holds it goes out of scope.
std::unique_ptr<FrameObject> construct(const ObjectTypeEntry& entry, int x = 0, int y = 0)
{
    return std::unique_ptr<FrameObject>(entry.construct(x, y));
}

// Reads the digits after the last underscore: "LaserBullet_72" gives 72. Without an underscore,
// rfind returns npos, adding 1 wraps to 0 and the whole name goes to stoi, which throws unless it
// starts with a number.
int project_number(std::string_view class_name)
{
    return std::stoi(std::string(class_name.substr(class_name.rfind('_') + 1)));
}

// The class name of a display name: its ASCII letter and digit runs as words with an upper-case
// first character, "Obj" before a leading digit, then "_" and the project number.
std::string class_name_of(const std::string& display_name, int number)
{
    std::string name;
    bool word_start = true;
    // Bytes are taken as unsigned char because std::isalnum is undefined for negative values. The
    // test against 128 makes each byte of a multi-byte character a separator, whatever the locale.
    // "laser bullet" with 72 becomes "LaserBullet_72"; later letters of a word keep their case.
    for (unsigned char c : display_name) {
        bool letter_or_digit = c < 128 && std::isalnum(c);
        if (letter_or_digit)
            name += word_start ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        word_start = !letter_or_digit;
    }
    // The empty check guards name[0]: a display name without ASCII letters or digits leaves just
    // "_" and the number. "2nd door" with 5 becomes "Obj2ndDoor_5".
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
        name = "Obj" + name;
    return name + "_" + std::to_string(number);
}

struct TableSize {
    int directions = 0;  // present slots, filled ones included
    int frames = 0;
    bool operator==(const TableSize&) const = default;
};

// Counts by slot, so a Direction that several slots point to is counted, frames included, once for
// each of them.
TableSize size_of(const AnimationTable& table)
{
    TableSize size;
    for (const auto& [animation, slots] : table.animations)
        for (const Direction* direction : slots)
            if (direction) {
                ++size.directions;
                size.frames += static_cast<int>(direction->frames.size());
            }
    return size;
}

TEST(ObjectTypes, IdsCountOneToTheLastInTheOrderOfTheProjectNumbers)
{
    auto types = object_type_list();
    ASSERT_EQ(types.size(), 242u);
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].type_id, static_cast<int>(i) + 1) << types[i].class_name;
        if (i > 0) {
            // Strictly less, so a repeated project number fails as well as a wrong order.
            EXPECT_LT(project_number(types[i - 1].class_name), project_number(types[i].class_name));
        }
    }
}

TEST(ObjectTypes, EachConstructsAtItsPositionWithItsIdAndAClassNamedAfterItsDisplayName)
{
    for (const ObjectTypeEntry& entry : object_type_list()) {
        SCOPED_TRACE(std::string(entry.class_name));
        auto object = construct(entry, 36, -48);
        EXPECT_EQ(object->type_id, entry.type_id);
        EXPECT_EQ(object->x, 36);
        EXPECT_EQ(object->y, -48);
        EXPECT_EQ(class_name_of(object->name, project_number(entry.class_name)), entry.class_name);
    }
}

TEST(ObjectTypes, AnAnimatedClassBuildsItsTableOnceAndEveryInstanceSharesIt)
{
    for (const ObjectTypeEntry& entry : object_type_list()) {
        auto first = construct(entry);
        auto* active = dynamic_cast<Active*>(first.get());
        if (!active)
            continue;
        SCOPED_TRACE(std::string(entry.class_name));
        ASSERT_NE(active->animation_table, nullptr);
        // Measured before the second construction, since a shared table that grew would otherwise
        // be compared with itself. The check for frames above zero keeps two empty tables from
        // passing.
        TableSize before = size_of(*active->animation_table);
        EXPECT_GT(before.frames, 0);
        auto second = construct(entry);
        EXPECT_EQ(static_cast<Active*>(second.get())->animation_table, active->animation_table);
        EXPECT_EQ(size_of(*active->animation_table), before) << "the second construction added to the table";
        for (const auto& [animation, slots] : active->animation_table->animations)
            for (const Direction* direction : slots) {
                ASSERT_NE(direction, nullptr) << "animation " << animation << " has an empty slot";
                for (const Image* image : direction->frames) {
                    // The frames must point into the bank's own array, from its first element up
                    // to but not including its end.
                    EXPECT_GE(image, image_bank);
                    EXPECT_LT(image, image_bank + image_bank_size);
                }
            }
    }
}

TEST(ObjectTypes, NoTwoClassesShareATable)
{
    std::set<const AnimationTable*> tables;
    int animated = 0;
    for (const ObjectTypeEntry& entry : object_type_list()) {
        auto object = construct(entry);
        if (auto* active = dynamic_cast<Active*>(object.get())) {
            ++animated;
            // Only the address is kept and compared after the object is gone; a table used by two
            // classes would leave the set smaller than the count.
            tables.insert(active->animation_table);
        }
    }
    EXPECT_EQ(static_cast<int>(tables.size()), animated);
}

// A random start direction draws one number for every instance; no other step draws any.
TEST(ObjectTypes, AConstructionTakesAtMostOneRandomStep)
{
    // Finds the state that one draw leaves from seed 12345. Each construction below restarts from
    // that seed, so it must end there or at 12345 itself; two draws would match neither. This
    // relies on the state advancing alike for whatever range is asked.
    set_random_seed(12345);
    randrange(2);
    const std::uint32_t one_step = random_seed();
    int drawing = 0;
    for (const ObjectTypeEntry& entry : object_type_list()) {
        set_random_seed(12345);
        auto object = construct(entry);
        if (random_seed() == one_step)
            ++drawing;
        else
            EXPECT_EQ(random_seed(), 12345u) << entry.class_name;
    }
    // Without this, the test would also pass if no type drew at all.
    EXPECT_GT(drawing, 0);
}

TEST(ObjectTypes, ARandomStartDirectionIsDrawnAnewForEveryInstance)
{
    // The fixed seed makes the run repeatable. With 200 draws over the seven directions 0 to 6, an
    // even spread gives each about 28 hits, so all seven are expected to turn up.
    set_random_seed(99);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        std::uint32_t before = random_seed();
        const auto bullet = listed_object<LaserBullet_72>(0, 0);
        EXPECT_NE(random_seed(), before);
        EXPECT_GE(bullet->get_direction(), 0);
        EXPECT_LE(bullet->get_direction(), 6);
        seen.insert(bullet->get_direction());
    }
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace
