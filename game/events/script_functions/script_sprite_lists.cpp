// Room sprites by kind and identifier: deleting them, and listing their identifiers.
//
// Items are not room sprites: each has a light that knows it by its instance number.
// Identifiers need not be unique; kinds and identifiers are compared byte for byte.
#include "engine/data/script_values.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/qualifier_values.h"
#include "game/events/room_objects/item_sprites.h"
#include "game/events/script_functions/script_lists.h"
#include "game/frames/frame3.h"

namespace {

// The list that a listing call is filling sits in global value 6; global string 6 accumulates
// every listed identifier as "[identifier]", which is what the unique lists test.
bool list_identifier(Frame3& frame, const std::string& identifier, bool unique)
{
    const std::string entry = "[" + identifier + "]";
    std::string listed = frame.global_strings->get(GlobalString::scratch_text);
    if (unique && listed.find(entry) != std::string::npos)
        return true;
    append_to_script_list(*frame.global_values, identifier);
    frame.global_strings->set(GlobalString::scratch_text, listed + entry);
    return true;
}

// Walks the objects with the loop of that name through the dispatcher, as a for-each start does:
// over a copy, each with a fresh copy of the name, stopping at a false result.
void walk_named_loop(Frame3& frame, const std::string& name, SelectionList objects)
{
    for (FrameObject* object : objects)
        if (!frame.run_named_foreach_loop(std::string(name), object))
            break;
}

}  // namespace

void Frame3::sprite_delete(PyObject* args)
{
    const std::string kind = script_arg_text(args, 0);
    const std::string identifier = script_arg_text(args, 1);
    global_values->set(GlobalValue::script_success, 1);
    SelectionList sprites = with_string(with_string(qualifier_instances(qualifier_sprites), SpriteTag::kind, kind),
                                        SpriteTag::identifier, identifier);
    if (!sprites.empty()) {
        destroy_all(sprites);
        global_values->set(GlobalValue::script_success, 0);
    }
    if (kind == "Item") {
        ItemsWithLight items = items_with_light(*this, identifier);
        if (!items.lights.empty()) {
            destroy_items(items);
            global_values->set(GlobalValue::script_success, 0);
        }
    }
    if (global_values->get(GlobalValue::script_success) == 0)
        set_script_result(script_truth(true));
    if (global_values->get(GlobalValue::script_success) == 1)
        set_script_result(script_truth(false));
}

void Frame3::sprite_list_identifiers(PyObject* args)
{
    start_script_list(*global_values);
    global_strings->set(GlobalString::scratch_text, "");
    const std::string kind = script_arg_text(args, 0);
    if (kind != "Item") {
        SelectionList sprites = with_string(qualifier_instances(qualifier_sprites), SpriteTag::kind, kind);
        if (!sprites.empty())
            walk_named_loop(*this, "sprite_door_list_identifiers(" + script_arg_text(args, 1) + ")", sprites);
    }
    if (kind == "Item")
        walk_named_loop(*this, "sprite_list_itemidentifiers(" + script_arg_text(args, 1) + ")",
                        type_instances<ItemSprite_129>(*this));
    set_script_result(finish_script_list(*global_values));
}

bool Frame3::foreach_sprite_door_list_identifiers_false(FrameObject* sprite)
{
    return list_identifier(*this, string_of(sprite, SpriteTag::identifier), false);
}

bool Frame3::foreach_sprite_door_list_identifiers_true(FrameObject* sprite)
{
    return list_identifier(*this, string_of(sprite, SpriteTag::identifier), true);
}

bool Frame3::foreach_sprite_list_itemidentifiers_false(FrameObject* item)
{
    return list_identifier(*this, string_of(item, ItemSprite_129::identifier), false);
}

bool Frame3::foreach_sprite_list_itemidentifiers_true(FrameObject* item)
{
    return list_identifier(*this, string_of(item, ItemSprite_129::identifier), true);
}
