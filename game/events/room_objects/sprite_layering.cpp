#include "game/events/room_objects/sprite_layering.h"

#include <algorithm>
#include <ranges>
#include <unordered_set>
#include <vector>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/qualifier_values.h"

namespace {

// A sprite layer's place: 0 and 1 on layer 2 after their reference objects, 2 at the back of
// layer 7, 3 and 4 on layer 7 after theirs; any other value leaves the sprite at the back of
// layer 2.
struct Place {
    double selector;
    int layer;
    int reference_type;  // 0: none, the sprite stays at the back
};
constexpr int other_sprites_layer = 2;
constexpr int bullet_layer = 2;
constexpr Place places[] = {
    {0, 2, SpriteLayer0Reference_58::type_id}, {1, 2, SpriteLayer1Reference_60::type_id}, {2, 7, 0},
    {3, 7, SpriteLayer3Reference_175::type_id}, {4, 7, SpriteLayer4Reference_176::type_id}};

struct Destination {
    FrameObject* sprite;
    int layer;
    FrameObject* reference;  // null: the back of the layer
    bool before = false;     // directly before the reference rather than after it
};

// The look-up of a missing reference object reports it, and the sprite stays at the back.
Destination destination_of(Frame& frame, FrameObject* sprite)
{
    const double selector = value_of(sprite, LayeredSprite::sprite_layer);
    for (const Place& place : places)
        if (selector == place.selector)
            return {sprite, place.layer,
                    place.reference_type != 0 ? frame.instance_of_type(place.reference_type) : nullptr};
    return {sprite, other_sprites_layer, nullptr};
}

// The list of the layer, without the sprites, with those that go to it placed as the walk places
// them one after the other: a sprite taken to the back comes before those taken there earlier,
// one placed after a reference comes between it and those placed there earlier, one placed before
// a reference comes between those placed there earlier and it, and one whose reference is not in
// the list is appended.
SelectionList placed_list(const SelectionList& others, int layer, const std::vector<Destination>& walk)
{
    auto here = [layer](const Destination& to) { return to.layer == layer; };
    const auto latest_first = walk | std::views::reverse;
    SelectionList placed;
    placed.reserve(others.size() + walk.size());
    for (const Destination& to : latest_first | std::views::filter(here))
        if (!to.reference)
            placed.push_back(to.sprite);
    SelectionList unmet;  // the references not yet met in the list; a few at most
    for (const Destination& to : walk | std::views::filter(here))
        if (to.reference && std::ranges::find(unmet, to.reference) == unmet.end())
            unmet.push_back(to.reference);
    for (FrameObject* object : others) {
        const auto reference = std::ranges::find(unmet, object);
        if (reference == unmet.end()) {
            placed.push_back(object);
            continue;
        }
        unmet.erase(reference);
        for (const Destination& to : walk | std::views::filter(here))
            if (to.reference == object && to.before)
                placed.push_back(to.sprite);
        placed.push_back(object);
        for (const Destination& to : latest_first | std::views::filter(here))
            if (to.reference == object && !to.before)
                placed.push_back(to.sprite);
    }
    for (const Destination& to : walk | std::views::filter(here))
        if (std::ranges::find(unmet, to.reference) != unmet.end())
            placed.push_back(to.sprite);
    return placed;
}

// Each object of the walk leaves its list and joins its destination's, both rebuilt once.
void place(Frame& frame, const SelectionList& sprites, const std::vector<Destination>& walk)
{
    std::vector<int> layers;  // each layer whose list a sprite leaves or joins
    for (const Destination& to : walk)
        for (int layer : {to.sprite->layer_index, to.layer})
            if (std::ranges::find(layers, layer) == layers.end())
                layers.push_back(layer);
    const std::unordered_set<const FrameObject*> moving(sprites.begin(), sprites.end());
    for (int layer : layers)
        if (SelectionList* list = frame.layer_instances(layer)) {
            std::erase_if(*list, [&moving](const FrameObject* object) { return moving.contains(object); });
            *list = placed_list(*list, layer, walk);
        }
    for (const Destination& to : walk)
        to.sprite->layer_index = to.layer;
}

}  // namespace

void place_sprites(Frame& frame, const SelectionList& sprites)
{
    std::vector<Destination> walk;
    walk.reserve(sprites.size());
    for (FrameObject* sprite : sprites)
        walk.push_back(destination_of(frame, sprite));
    place(frame, sprites, walk);
}

void place_behind_reference(Frame& frame, const SelectionList& objects, int layer, int reference_type)
{
    std::vector<Destination> walk;
    walk.reserve(objects.size());
    // The reference is looked up for each object, as each pass looks it up (a missing one is
    // reported at each look-up).
    for (FrameObject* object : objects)
        walk.push_back({object, layer, frame.instance_of_type(reference_type), true});
    place(frame, objects, walk);
}

void place_bullets(Frame& frame, const SelectionList& bullets)
{
    place_behind_reference(frame, bullets, bullet_layer, BulletLayerReference_65::type_id);
}
