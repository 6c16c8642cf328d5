/*
 * Checks how lists of objects are fetched from a frame by type or qualifier, narrowed by overlap
 * or by a random pick, and used to number their members. The lists hold plain pointers, and their
 * order matters, so the tests compare order as well as content. collect_overlapping and
 * pick_random_instance write their results into lists the caller passes in. An object given to
 * destroy() is only queued: the pointer can still be listed, but it overlaps nothing.
 */
#include "engine/objects/selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/random.h"
#include "engine/objects/text.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Selections : public testing::Test {
protected:
    // Objects are added to layer 0 below, so that layer must exist before a test body runs.
    Selections() { frame.add_layer(1, 1, true); }

    // A 10 x 10 box-shaped object added to the frame.
    Text* box(int type_id, int x, int y)
    {
        auto* object = new Text("Box", x, y, type_id);
        object->width = object->height = 10;
        frame.add_object(object, 0);
        return object;
    }

    Frame frame{"Test", 930, 524, Color(), 0, nullptr};
};

TEST_F(Selections, InstancesOfATypeNeverCreatedIsOneLastingEmptyList)
{
    SelectionList& first = frame.instances_of(40);
    EXPECT_THAT(first, IsEmpty());
    // Compares addresses, not contents: a caller may keep the reference, so asking again must not
    // produce another list.
    EXPECT_EQ(&frame.instances_of(40), &first);
}

TEST_F(Selections, QualifierListsItsTypesInListOrder)
{
    Text* a7 = box(7, 0, 0);
    Text* a12 = box(12, 0, 0);
    Text* b7 = box(7, 0, 0);
    Text* b12 = box(12, 0, 0);
    // The type ids end at the 0. Their order decides the result: both objects of type 12 come
    // before those of type 7, although a7 was created first, and within a type the order of
    // creation holds.
    const int qualifier[] = {12, 7, 30, 0};
    EXPECT_THAT(frame.qualifier_instances(qualifier), ElementsAre(a12, b12, a7, b7));
    EXPECT_EQ(frame.instances_by_type.count(30), 1u);  // an empty list now exists for 30

    testing::internal::CaptureStdout();
    EXPECT_EQ(frame.first_qualifier_instance(qualifier), a12);
    const int empty_qualifier[] = {30, 0};
    // In spite of its wording the message does not end the program; the caller gets null and has
    // to check for it.
    EXPECT_EQ(frame.first_qualifier_instance(empty_qualifier), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal error: invalid instance count\n");
    EXPECT_THAT(frame.qualifier_instances(nullptr), IsEmpty());
}

TEST_F(Selections, CreatedInstanceJoinsTheFrameAndIsTheSelection)
{
    auto* created = new Text("Created", 0, 0, 9);
    // This one call files the object under its type and in layer 0 and sets its frame, so there is
    // no add_object here.
    SelectionList selection = frame.add_created_instance(created, 0);
    EXPECT_THAT(selection, ElementsAre(created));
    EXPECT_THAT(frame.instances_of(9), ElementsAre(created));
    EXPECT_THAT(frame.layers[0]->instances, ElementsAre(created));
    EXPECT_EQ(created->frame, &frame);
    EXPECT_THAT(make_selection(created), ElementsAre(created));
}

TEST_F(Selections, CollectOverlapping)
{
    Text* a1 = box(1, 0, 0);
    Text* a2 = box(1, 5, 5);
    Text* far_a = box(1, 500, 500);
    Text* b1 = box(2, 8, 8);
    Text* b2 = box(2, 3, 3);
    Text* far_b = box(2, 300, 300);
    // out_b gets one entry for each pair, so b1 is listed twice when a1 and a2 both overlap it.
    // out_a gets one entry for a member of a, however many partners it has.
    struct Case {
        const char* name;
        SelectionList a, b;
        bool found;
        SelectionList out_a, out_b;
    } cases[] = {
        {"both a overlap b1", {a1, a2}, {b1}, true, {a1, a2}, {b1, b1}},
        {"a1 overlaps two, listed once", {a1}, {b1, b2}, true, {a1}, {b1, b2}},
        {"no pair", {far_a}, {b1, far_b}, false, {}, {}},
        {"empty list", {}, {b1}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SelectionList out_a = {far_b}, out_b = {far_b};  // emptied first
        EXPECT_EQ(collect_overlapping(c.a, c.b, out_a, out_b), c.found) << c.name;
        EXPECT_EQ(out_a, c.out_a) << c.name;
        EXPECT_EQ(out_b, c.out_b) << c.name;
        EXPECT_EQ(none_overlapping(c.a, c.b), !c.found) << c.name;
    }
    // The out lists may be the very lists the inputs were copied from.
    SelectionList a = {a1, far_a}, b = {far_b, b1};
    // Emptying the out lists before the inputs have been read would lose the pair of a1 and b1
    // here.
    EXPECT_TRUE(collect_overlapping(a, b, a, b));
    EXPECT_THAT(a, ElementsAre(a1));
    EXPECT_THAT(b, ElementsAre(b1));
    // Objects queued for destruction overlap nothing.
    b1->destroy();
    EXPECT_TRUE(none_overlapping({a1, a2}, {b1}));
}

TEST_F(Selections, FirstOverlappedIsTheFirstInTheOthersOrder)
{
    Text* object = box(1, 0, 0);
    Text* near_end = box(2, 8, 8);
    Text* near_start = box(2, 3, 3);
    Text* far = box(2, 300, 300);
    Text* gone = box(2, 1, 1);
    gone->destroy();  // queued for destruction: it overlaps nothing
    // Both near objects overlap, and the one listed earlier wins, not the one closer to the
    // object.
    EXPECT_EQ(first_overlapped(object, {far, near_end, near_start}), near_end);
    EXPECT_EQ(first_overlapped(object, {gone, near_start, near_end}), near_start);
    EXPECT_EQ(first_overlapped(object, {far, gone}), nullptr);
    EXPECT_EQ(first_overlapped(object, {}), nullptr);
}

TEST_F(Selections, PickRandomInstance)
{
    Text* only = box(1, 0, 0);
    SelectionList one = {only};
    pick_random_instance(one);
    EXPECT_THAT(one, ElementsAre(only));

    set_random_seed(0);
    SelectionList empty;
    pick_random_instance(empty);  // picks nothing and takes no random step
    EXPECT_THAT(empty, IsEmpty());
    EXPECT_EQ(random_seed(), 0u);

    Text* other = box(1, 0, 0);
    Text* third = box(1, 0, 0);
    SelectionList three = {only, other, third};
    set_random_seed(0);  // the first sample is 38: randrange(3) = 38 / 10923 = 0
    pick_random_instance(three);
    EXPECT_THAT(three, ElementsAre(only));
}

TEST_F(Selections, SpreadValueNumbersTheMembers)
{
    Text* a = box(1, 0, 0);
    Text* b = box(1, 0, 0);
    Text* c = box(1, 0, 0);
    FrameObject without_values("Plain", 0, 0, 1);
    // The number follows the place in the list: an object without values is skipped but still uses
    // up its 11, so b gets 12 and c 13.
    spread_value({a, &without_values, b, c}, 4, 10);
    EXPECT_EQ(a->values->get(4), 10);
    EXPECT_EQ(b->values->get(4), 12);
    EXPECT_EQ(c->values->get(4), 13);

    spread_value({a, b}, 26, 99);  // no such value: nothing changes
    spread_value({a, b}, -1, 99);
    EXPECT_EQ(a->values->get(4), 10);
    // Goes through all the values, so that a write to a wrong index by the calls above would show.
    for (int index = 0; index < AlterableValues::count; ++index)
        EXPECT_EQ(a->values->get(index), index == 4 ? 10 : 0) << index;
}

}  // namespace
