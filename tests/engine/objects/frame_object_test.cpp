/*
 * Checks the parts of a frame object that need no picture: its place in the draw order,
 * destruction, directions, blend colour and shader parameters, and the numbered references that
 * find an object again. The order tests share a fixture in which a frame holds three objects on
 * the first of two layers. A layer's instance list is the draw order, with the backmost object
 * first, so the moves are checked by reading the names from that list. The remaining tests build
 * objects outside a frame.
 */
#include "engine/objects/frame_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/objects/instance_ref.h"

namespace {

using testing::ElementsAre;

class FrameObjectTest : public testing::Test {
protected:
    FrameObjectTest()
    {
        frame.add_layer(1.0, 1.0, true);
        frame.add_layer(1.0, 1.0, true);
        for (const char* name : {"P", "Q", "R"}) {
            auto* object = new FrameObject(name, 0, 0, 1);
            frame.add_object(object, 0);
        }
        // The frame lists its instances in the order they were added, so these are P, Q and R.
        p = frame.instances[0], q = frame.instances[1], r = frame.instances[2];
    }
    const SelectionList& order() { return frame.layers[0]->instances; }

    Frame frame{"Test", 930, 524, Color(), 0, nullptr};
    FrameObject *p, *q, *r;
};

TEST_F(FrameObjectTest, DrawOrderMoves)
{
    struct Case {
        const char* name;
        std::function<void(FrameObject*, FrameObject*, FrameObject*)> move;
        std::vector<std::string> order;
    };
    // Moving an object relative to itself is not symmetrical: behind itself sends it to the front
    // of the drawing, at the end of the list, while in front of itself leaves the order alone. A
    // position past the end, such as 99, means the last place.
    std::vector<Case> cases = {
        {"R to back", [](auto*, auto*, auto* r) { r->move_to_back(); }, {"R", "P", "Q"}},
        {"P to front", [](auto* p, auto*, auto*) { p->move_to_front(); }, {"Q", "R", "P"}},
        {"P behind R", [](auto* p, auto*, auto* r) { p->move_behind(r); }, {"Q", "P", "R"}},
        {"P in front of R", [](auto* p, auto*, auto* r) { p->move_in_front_of(r); }, {"Q", "R", "P"}},
        {"R behind P", [](auto* p, auto*, auto* r) { r->move_behind(p); }, {"R", "P", "Q"}},
        {"Q in front of P", [](auto* p, auto* q, auto*) { q->move_in_front_of(p); }, {"P", "Q", "R"}},
        {"P behind itself", [](auto* p, auto*, auto*) { p->move_behind(p); }, {"Q", "R", "P"}},
        {"Q behind itself", [](auto*, auto* q, auto*) { q->move_behind(q); }, {"P", "R", "Q"}},
        {"R behind itself", [](auto*, auto*, auto* r) { r->move_behind(r); }, {"P", "Q", "R"}},
        {"P in front of itself", [](auto* p, auto*, auto*) { p->move_in_front_of(p); }, {"P", "Q", "R"}},
        {"Q in front of itself", [](auto*, auto* q, auto*) { q->move_in_front_of(q); }, {"P", "Q", "R"}},
        {"Q to position 2", [](auto*, auto* q, auto*) { q->move_in_layer(2); }, {"P", "R", "Q"}},
        {"Q to position 99", [](auto*, auto* q, auto*) { q->move_in_layer(99); }, {"P", "R", "Q"}},
    };
    for (const Case& c : cases) {
        // The moves reorder this list in place, so each case starts by putting it back to P, Q, R.
        frame.layers[0]->instances = {p, q, r};
        c.move(p, q, r);
        std::vector<std::string> names;
        for (FrameObject* object : order())
            names.push_back(object->name);
        EXPECT_EQ(names, c.order) << c.name;
    }
}

TEST_F(FrameObjectTest, IndexInLayer)
{
    EXPECT_EQ(q->index_in_layer(), 1);
    // Changing layer takes the object out of the old list and puts it in the new one. Layer 1 was
    // empty, so the index becomes 0 and P and R close up.
    q->set_layer(1);
    EXPECT_EQ(q->index_in_layer(), 0);
    EXPECT_THAT(order(), ElementsAre(p, r));
}

TEST_F(FrameObjectTest, DestroyQueuesOnce)
{
    q->destroy();
    // A second call must not queue the object again, or the queue would hold the same pointer
    // twice.
    q->destroy();
    EXPECT_THAT(frame.destroy_queue, ElementsAre(q));
    EXPECT_TRUE(q->destroying);
}

TEST(FrameObject, Defaults)
{
    FrameObject object("Layer object", 3, 4, 17);
    EXPECT_EQ(object.name, "Layer object");
    EXPECT_EQ(object.x, 3);
    EXPECT_EQ(object.y, 4);
    EXPECT_EQ(object.type_id, 17);
    EXPECT_EQ(object.direction, 0);
    EXPECT_EQ(object.blend_color, Color(255, 255, 255, 255));
    EXPECT_TRUE(object.visible);
    EXPECT_FALSE(object.destroying);
    EXPECT_EQ(object.values, nullptr);
    EXPECT_EQ(object.get_collision(), nullptr);
    object.create_alterables();
    ASSERT_NE(object.values, nullptr);
    EXPECT_EQ(object.values->get(25), 0.0);
    EXPECT_EQ(object.strings->get(9), "");
}

TEST(FrameObject, DirectionTests)
{
    FrameObject object("o", 0, 0, 1);
    // Directions wrap at 32, so 33 becomes 1.
    object.set_direction(33);
    EXPECT_EQ(object.get_direction(), 1);
    EXPECT_TRUE(object.is_direction(1));
    for (int direction = 0; direction < 32; ++direction) {
        object.set_direction(direction);
        // Bit n of the mask stands for direction n; 0x20 is 1 << 5, so direction 5 alone matches.
        EXPECT_EQ(object.direction_in_mask(0x20), direction == 5) << direction;
    }
    object.set_direction(31);
    // Direction 31 uses the sign bit, which makes the mask a negative int; the test must look at
    // the bit and not at the sign of the result.
    EXPECT_TRUE(object.direction_in_mask(static_cast<int>(0x80000000u)));
}

TEST(FrameObject, BlendRgbKeepsAlpha)
{
    FrameObject object("o", 0, 0, 1);
    object.blend_color.set_alpha(100);
    // The number has red in its low byte, so 255 is full red with no green or blue. It carries no
    // alpha to apply, and the 100 set before stays.
    object.set_blend_rgb(255);
    EXPECT_EQ(object.blend_color, Color(255, 0, 0, 100));
}

TEST(FrameObject, ShaderParameters)
{
    FrameObject object("o", 0, 0, 1);
    EXPECT_EQ(object.get_shader_parameter("width"), 0.0);
    EXPECT_EQ(object.shader_parameters, nullptr);  // asking creates nothing
    object.set_shader_parameter("width", 3.0);
    EXPECT_EQ(object.get_shader_parameter("width"), 3.0);
    EXPECT_EQ(object.get_shader_parameter("height"), 0.0);
    EXPECT_EQ(object.shader_parameters->count("height"), 1u);  // with a map, asking adds it
    object.set_shader_color("color", Color(255, 255, 255, 255));
    // A colour is stored as its packed 32 bits read as a signed int. Opaque white is 0xFFFFFFFF
    // and so becomes -1; an alpha of 127 leaves the top bit clear, and the number below stays
    // positive.
    EXPECT_EQ(object.get_shader_parameter("color"), -1.0);
    object.set_shader_color("half", Color(1, 2, 3, 127));
    EXPECT_EQ(object.get_shader_parameter("half"), double(0x7F030201));
}

TEST(FrameObject, SetShaderCreatesTheParameterMap)
{
    FrameObject object("o", 0, 0, 1);
    // Even a null shader creates the map, which a new object does not have.
    object.set_shader(nullptr);
    EXPECT_NE(object.shader_parameters, nullptr);
}

TEST(InstanceRef, NumbersIdentifyLiveObjectsOnly)
{
    auto* a = new FrameObject("a", 0, 0, 1);
    FrameObject b("b", 0, 0, 1);
    double number = make_instance_ref(a).to_number();
    EXPECT_EQ(number, make_instance_ref(a).to_number());
    EXPECT_NE(number, make_instance_ref(&b).to_number());
    EXPECT_EQ(instance_from_number(number), a);
    EXPECT_EQ(instance_from_string(make_instance_ref(a).to_string()), a);
    delete a;
    // The number outlives the object, so the lookup has to notice the deletion without reading
    // through the old pointer.
    EXPECT_EQ(instance_from_number(number), nullptr);
    // A new object may reuse the slot, but never the number.
    FrameObject c("c", 0, 0, 1);
    EXPECT_NE(make_instance_ref(&c).to_number(), number);
    EXPECT_EQ(instance_from_number(number), nullptr);
}

TEST(InstanceRef, MalformedNumbersFindNothing)
{
    FrameObject a("a", 0, 0, 1);
    // The live object above makes sure that a lookup fails because of the number and not for want
    // of objects. Zero is the number of an empty reference. Casting 1e300, NaN or infinity to an
    // integer is undefined in C++, so they have to be rejected before any such cast.
    for (double bad : {0.0, -1.0, 0.5, 1e300, double(NAN), double(INFINITY)})
        EXPECT_EQ(instance_from_number(bad), nullptr) << bad;
    // The whole string has to be a number: "12x" is refused and not read as 12.
    for (const char* bad : {"", "abc", "12x", "-3"})
        EXPECT_EQ(instance_from_string(bad), nullptr) << bad;
    EXPECT_EQ(InstanceRef{}.to_number(), 0.0);
}

}  // namespace
