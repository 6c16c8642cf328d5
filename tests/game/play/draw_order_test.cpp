// The drawing order that the end of each tick gives the room objects and bullets made in that
// tick, as the game places them all at once, compared object by object and layer by layer with
// the order that the walks "Sprite Layering" and "Bullet Layering" give when each object's own
// pass places it with the frame's moves, one object after the other: in every room of the demo
// world, and in the robots room with 480 pulse arms that each make a glow every tick and fire
// pulses. After every tick the objects made in it are placed both ways from the frame as it
// stands, which is then put back as it was.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/qualifier_values.h"
#include "game/events/room_objects/sprite_layering.h"
#include "tests/game/play/play_session.h"
#include "tests/game/play/room_shooters.h"
#include "tests/support/test_world.h"

namespace {

constexpr int resume_column = 2, resume_row = 15;
// Ticks compared after the room became playable, besides those of its load.
constexpr int ticks_in_room = 300;

// The walk one object after the other, as each pass moves it: to the back of layer 2, then by its
// sprite layer to the back of layer 2 or 7 and from there in front of the layer's reference
// object, which leaves it directly after the reference.
void walk_one_by_one(Frame& frame, const SelectionList& sprites)
{
    struct Place {
        double selector;
        int layer;
        int reference_type;
    };
    const Place places[] = {
        {0, 2, SpriteLayer0Reference_58::type_id}, {1, 2, SpriteLayer1Reference_60::type_id}, {2, 7, 0},
        {3, 7, SpriteLayer3Reference_175::type_id}, {4, 7, SpriteLayer4Reference_176::type_id}};
    for (FrameObject* sprite : sprites) {
        sprite->set_layer(2);
        sprite->move_to_back();
        for (const Place& place : places)
            if (value_of(sprite, LayeredSprite::sprite_layer) == place.selector) {
                sprite->set_layer(place.layer);
                sprite->move_to_back();
                if (place.reference_type != 0)
                    if (FrameObject* reference = frame.instance_of_type(place.reference_type))
                        sprite->move_in_front_of(reference);
            }
    }
}

// The bullets' walk one object after the other: each to the back of layer 2, then behind the
// bullets' reference object, which leaves it directly before the reference.
void walk_bullets_one_by_one(Frame& frame, const SelectionList& bullets)
{
    for (FrameObject* bullet : bullets) {
        bullet->set_layer(2);
        bullet->move_to_back();
        if (FrameObject* reference = frame.instance_of_type(BulletLayerReference_65::type_id))
            bullet->move_behind(reference);
    }
}

// Every layer's list, and the layer of each of the sprites.
struct Placement {
    std::vector<SelectionList> layers;
    std::vector<int> sprite_layers;
};

Placement placement_of(Frame& frame, const SelectionList& sprites)
{
    Placement placement;
    for (const auto& layer : frame.layers)
        placement.layers.push_back(layer->instances);
    for (const FrameObject* sprite : sprites)
        placement.sprite_layers.push_back(sprite->layer_index);
    return placement;
}

void put_back(Frame& frame, const SelectionList& sprites, const Placement& placement)
{
    for (std::size_t layer = 0; layer < frame.layers.size(); ++layer)
        frame.layers[layer]->instances = placement.layers[layer];
    for (std::size_t n = 0; n < sprites.size(); ++n)
        sprites[n]->layer_index = placement.sprite_layers[n];
}

// Where the placements first differ; empty when they are the same.
std::string first_difference(const Placement& walked, const Placement& at_once, const SelectionList& sprites)
{
    for (std::size_t n = 0; n < sprites.size(); ++n)
        if (walked.sprite_layers[n] != at_once.sprite_layers[n])
            return sprites[n]->name + " on layer " + std::to_string(at_once.sprite_layers[n]) + ", walked to layer " +
                   std::to_string(walked.sprite_layers[n]);
    for (std::size_t layer = 0; layer < walked.layers.size(); ++layer) {
        const SelectionList &expected = walked.layers[layer], &actual = at_once.layers[layer];
        for (std::size_t at = 0; at < std::max(expected.size(), actual.size()); ++at) {
            auto name = [at](const SelectionList& list) { return at < list.size() ? list[at]->name : "the end"; };
            if (at >= expected.size() || at >= actual.size() || expected[at] != actual[at])
                return "layer " + std::to_string(layer) + ", place " + std::to_string(at) + ": " + name(actual) +
                       " where the walk has " + name(expected);
        }
    }
    return "";
}

struct RoomCase {
    const char* name;
    int room_x;
    std::function<void(const WorldFolder&)> change;
    bool fires = false;  // its robots fire bullets
};

void PrintTo(const RoomCase& c, std::ostream* out)
{
    *out << c.name;
}

const RoomCase room_cases[] = {
    {"Meadow", 0, {}},
    {"Clearing", 1, {}},
    {"Switchworks", 2, {}},
    {"Cascade", 3, {}},
    {"RobotYard", 4, {}},
    {"Glade", 5, {}},
    {"RobotYardWith480PulseArms", robots_room_x,
     [](const WorldFolder& world) { add_robots(world, {480, "Pulse", 0, 0, 0}); }, true},
};

class NewObjectsDrawOrder : public testing::TestWithParam<RoomCase> {};

TEST_P(NewObjectsDrawOrder, IsTheOneTheirWalkGivesOneByOne)
{
    const RoomCase& c = GetParam();
    WorldFolder world;
    if (c.change)
        c.change(world);
    resume_game_at(world, c.room_x, 0, resume_column, resume_row);
    PlaySession play(world.root());

    std::set<double> seen;  // the identities of the objects placed after earlier ticks
    int ticks_compared = 0;
    std::size_t objects_placed = 0, bullets_placed = 0;
    std::string difference;
    play.after_each_tick([&] {
        if (!play.in_game_frame() || !difference.empty())
            return;
        Frame3& frame = play.game_frame();
        auto made_this_tick = [&](const int* qualifier) {
            SelectionList made;
            for (FrameObject* object : frame.qualifier_instances(qualifier))
                if (seen.insert(make_instance_ref(object).to_number()).second)
                    made.push_back(object);
            return made;
        };
        const SelectionList sprites = made_this_tick(qualifier_layered_sprites);
        const SelectionList bullets = made_this_tick(qualifier_bullets);
        SelectionList made = sprites;
        made.insert(made.end(), bullets.begin(), bullets.end());
        const Placement as_it_was = placement_of(frame, made);
        walk_one_by_one(frame, sprites);
        walk_bullets_one_by_one(frame, bullets);
        const Placement walked = placement_of(frame, made);
        put_back(frame, made, as_it_was);
        place_sprites(frame, sprites);
        place_bullets(frame, bullets);
        const Placement at_once = placement_of(frame, made);
        put_back(frame, made, as_it_was);
        difference = first_difference(walked, at_once, made);
        ++ticks_compared;
        objects_placed += sprites.size();
        bullets_placed += bullets.size();
    });
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    ASSERT_EQ(play.room(), std::to_string(c.room_x) + ",0");
    play.ticks(ticks_in_room);

    std::cout << c.name << ": " << objects_placed << " objects and " << bullets_placed << " bullets placed in "
              << ticks_compared << " ticks" << std::endl;
    EXPECT_EQ(difference, "") << "after tick " << ticks_compared;
    EXPECT_GE(ticks_compared, ticks_in_room);
    EXPECT_GT(objects_placed, 0u);
    if (c.fires) {
        EXPECT_GT(bullets_placed, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, NewObjectsDrawOrder, testing::ValuesIn(room_cases),
                         [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

}  // namespace
