// Grey switches that the player presses by standing on them, doors that sink open, item sprites
// that the player touches, and warp symbols that glow with the player's nearness.
#include <cmath>
#include <string>

#include "engine/objects/color.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

SelectionList with_values(const SelectionList& list, int index_1, double value_1, int index_2, double value_2)
{
    return kept(list, [=](FrameObject* object) {
        return value_of(object, index_1) == value_1 && value_of(object, index_2) == value_2;
    });
}

// Marks (value index := 1) the objects within the reach of the single player, after clearing the
// mark on all of them; with no single player the marks stay as they were.
void mark_touched(Frame& frame, const SelectionList& objects, int index, int reach_x, int reach_y)
{
    const FrameObject* player = only_player(frame);
    if (!player)
        return;
    for (FrameObject* object : objects)
        set_value(object, index, 0);
    for (FrameObject* object : objects)
        if (object->x >= player->x - reach_x && object->x <= player->x + reach_x && object->y >= player->y - reach_y &&
            object->y <= player->y + reach_y)
            set_value(object, index, 1);
}

int orientation(FrameObject* grey_switch)
{
    return saturate_to_int(as_active(grey_switch)->get_angle() / 90);
}

}  // namespace

void Frame3::events_grey_switches()
{
    mark_touched(*this, type_instances<GreySwitch_94>(*this), GreySwitch_94::player_on, 9, 13);
    // Each change is told once, with the first changed switch.
    if (SelectionList pressed =
            with_values(type_instances<GreySwitch_94>(*this), GreySwitch_94::player_on, 1, GreySwitch_94::pressed, 0);
        !pressed.empty()) {
        for (FrameObject* grey_switch : pressed)
            set_value(grey_switch, GreySwitch_94::pressed, 1);
        call_script_hook(std::string("sprite_greyswitch_pressed"),
                         string_of(pressed.front(), GreySwitch_94::identifier), orientation(pressed.front()));
        if (leaving_group())
            return;
    }
    if (SelectionList released =
            with_values(type_instances<GreySwitch_94>(*this), GreySwitch_94::player_on, 0, GreySwitch_94::pressed, 1);
        !released.empty()) {
        for (FrameObject* grey_switch : released)
            set_value(grey_switch, GreySwitch_94::pressed, 0);
        call_script_hook(std::string("sprite_greyswitch_released"),
                         string_of(released.front(), GreySwitch_94::identifier), orientation(released.front()));
        if (leaving_group())
            return;
    }
    end_group(group_grey_switches);
}

void Frame3::events_doors()
{
    auto sinking_from = [this](int frame) {
        return kept(with_string(type_instances<Door_119>(*this), Door_119::state, "Sinking"),
                    [frame](FrameObject* door) { return as_active(door)->current_frame_index() >= frame; });
    };
    if (SelectionList sounding =
            kept(sinking_from(3), [](FrameObject* door) { return value_of(door, Door_119::sounded) == 0; });
        !sounding.empty()) {
        for (FrameObject* door : sounding)
            set_value(door, Door_119::sounded, 1);
        request_sound(*this, "Door", 0);
    }
    if (SelectionList opened = sinking_from(35); !opened.empty()) {
        for (FrameObject* door : opened)
            set_string(door, Door_119::state, "Triggered");
        run_event_foreach(loop_remove_sinking_door_mask, opened);
        if (leaving_group())
            return;
    }
    end_group(group_doors);
}

void Frame3::events_item_touch()
{
    mark_touched(*this, type_instances<ItemSprite_129>(*this), ItemSprite_129::touched, 9, 9);
    if (SelectionList touched = with_values(type_instances<ItemSprite_129>(*this), ItemSprite_129::touched, 1,
                                            ItemSprite_129::touch_told, 0);
        !touched.empty()) {
        call_script_hook(std::string("sprite_item_touched"), string_of(touched.front(), ItemSprite_129::identifier));
        // The touch counts as told even when the script failed.
        for (FrameObject* item : touched)
            set_value(item, ItemSprite_129::touch_told, 1);
        if (leaving_group())
            return;
    }
    for (FrameObject* item :
         with_values(type_instances<ItemSprite_129>(*this), ItemSprite_129::touched, 0, ItemSprite_129::touch_told, 1))
        set_value(item, ItemSprite_129::touch_told, 0);
    end_group(group_item_touch);
}

void Frame3::events_warp_symbols()
{
    const SelectionList& symbols = type_instances<WarpSymbol_174>(*this);
    if (FrameObject* player = first_qualifier_instance(qualifier_player)) {
        for (FrameObject* symbol : symbols) {
            const double distance = std::sqrt(std::pow(player->y - symbol->y, 2.0) + std::pow(player->x - symbol->x, 2.0));
            set_value(symbol, WarpSymbol_174::player_distance, distance);
            // Red fades first with the distance, blue last.
            auto part = [distance](double fading) {
                return clamp_int(static_cast<float>(255 - distance * fading), 0, 255);
            };
            symbol->set_blend_rgb(static_cast<int>(pack_color(part(1.8), part(1.5), part(1.1), 0)));
        }
    }
    const auto tick = static_cast<float>(global_values->get(GlobalValue::ticks_in_room));
    for (FrameObject* symbol : symbols)
        symbol->blend_color.set_inverted_alpha(
            saturate_to_int(randrange(40) + wave_value(1, tick, 0, 100, -40, 255)));
    // A new frame every 100 ticks, in two draws, each made for every symbol before the next: a
    // frame clamped to the direction's last, then one below it.
    if (std::fmod(global_values->get(GlobalValue::ticks_in_room), 100) == 0)
        for_each_action<Active>(
            symbols, [](Active* symbol) { symbol->force_frame(randrange(65535)); },
            [](Active* symbol) { symbol->force_frame(randrange(symbol->current_frame_index())); });
    end_group(group_warp_symbols);
}
