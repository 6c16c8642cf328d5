// The map screen on layers 8 and 9 over the paused room: a navigator moves over the map in 16-pixel
// steps; Select on a map target opens a speech box with the speaker's portrait, name and line,
// coloured after the speaker, and Select again closes it. The screen returns to the inventory
// (when it was opened from there) or to the room when the Quick Map key is released.
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/event_list/globals.h"
#include "game/events/dialog/dialog_objects.h"
#include "game/events/dialog/speech_box.h"
#include "game/events/interface/map_screen.h"
#include "game/events/interface/overlay_objects.h"

namespace {

// The navigator stays on the map: 48 x 30 cells of 16 pixels from the origin.
constexpr int map_width = (map_columns - 1) * map_cell_size;
constexpr int map_height = (map_rows - 1) * map_cell_size;
// The navigator is half transparent over the player's symbol.
constexpr int navigator_over_player = 128;

// The speech box opens this far right of the navigator (direction 2) or left of it (direction 1).
constexpr int box_distance = 165;
// A speaker's name stands this far above the portrait's y; the line starts there too, or this
// far above when the speaker has a name (under the name), in pixels.
constexpr int name_above_portrait = 48;
constexpr int named_text_above_portrait = 18;

// The light on the player's room: a non-time effect that fades by 10 a tick, turns 12 degrees a
// tick and shrinks a little.
constexpr int light_animation = 12;
constexpr double light_fade_step = 10, light_turn = 12, light_growth = -0.012;

// The selected target; one queued for destruction in this pass is still there until the pass ends.
FrameObject* selected(Frame3& frame, FrameObject* navigator)
{
    FrameObject* target = instance_from_number(value_of(navigator, MapNavigator_141::selected_target));
    return target && target->type_id == MapTarget_140::type_id ? target : nullptr;
}

// Moves the navigator by the pressed directions, one cell a tick, within the map; moving
// deselects.
void move_navigator(FrameObject* navigator, const FrameObject* origin, double dx, double dy)
{
    if (std::fabs(dy) + std::fabs(dx) == 0 || !navigator->visible)
        return;
    navigator->set_x(round_half_away(clamp_value(dx * map_cell_size + navigator->x, origin->x, origin->x + map_width)));
    navigator->set_y(round_half_away(clamp_value(dy * map_cell_size + navigator->y, origin->y, origin->y + map_height)));
    set_value(navigator, MapNavigator_141::selected_target, -1);
}

// Select on a target selects it; Select elsewhere or while a target is selected deselects.
void select_target(Frame3& frame, FrameObject* navigator, bool select)
{
    if (select)
        frame.global_values->set(GlobalValue::script_success, 1);
    if (select && value_of(navigator, MapNavigator_141::selected_target) == -1) {
        const SelectionList targets = at_position(type_instances<MapTarget_140>(frame), navigator->x, navigator->y);
        if (!targets.empty()) {
            set_value(navigator, MapNavigator_141::selected_target, make_instance_ref(targets.front()).to_number());
            frame.global_values->set(GlobalValue::script_success, 0);
        }
    }
    if (select && frame.global_values->get(GlobalValue::script_success) == 1)
        set_value(navigator, MapNavigator_141::selected_target, -1);
}

// The speech box follows the selection: it opens and shows the target's line while a target is
// selected and closes when none is. False when the map screen was left meanwhile.
bool run_speech_box(Frame3& frame, FrameObject* navigator)
{
    if (value_of(navigator, MapNavigator_141::selected_target) != -1 && !frame.group_is_on(group_map_screen_stage_a) &&
        !frame.group_is_on(group_map_screen_text)) {
        frame.deactivate_group(group_map_screen_stage_b);
        frame.activate_group(group_map_screen_stage_a);
    }
    if (!frame.run_group(group_map_screen_stage_a, &Frame3::events_map_screen_stage_a))
        return false;
    if (!frame.run_group(group_map_screen_text, &Frame3::events_map_screen_text))
        return false;
    if (value_of(navigator, MapNavigator_141::selected_target) == -1 && !frame.group_is_on(group_map_screen_stage_b)) {
        frame.deactivate_group(group_map_screen_stage_a);
        frame.deactivate_group(group_map_screen_text);
        frame.activate_group(group_map_screen_stage_b);
    }
    return frame.run_group(group_map_screen_stage_b, &Frame3::events_map_screen_stage_b);
}

void close_map_screen(Frame3& frame)
{
    show_layer(frame, map_cells_layer, false);
    show_layer(frame, map_drawings_layer, false);
    frame.run_event_loop(FastLoop::clear_inventory_text, 1, [&frame] { frame.loop_clear_inventory_text(); });
    frame.end_group(group_map_screen);
}

// Every text job at the box's text start and the y, then "Blit Text"; false when a group was left.
bool blit_map_speech(Frame3& frame, const DialogBackground_136& box, int y)
{
    move_text_jobs_y(frame, y);
    move_text_jobs_to_start(frame, box);
    frame.run_event_loop(FastLoop::blit_text, 1, [&frame] { frame.loop_blit_text(); });
    return !frame.leaving_group();
}

}  // namespace

void Frame3::events_map_screen()
{
    auto* navigator = first_instance<MapNavigator_141>(*this);
    auto* map_player = first_instance<MapPlayer_78>(*this);
    auto* origin = first_instance<MapOrigin_76>(*this);
    auto* box = first_instance<DialogBackground_136>(*this);
    auto* inputs = first_instance<InputVariables_50>(*this);
    auto* menu_keys = first_instance<SettingsInputVariables_247>(*this);
    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!navigator || !map_player || !origin || !box || !inputs || !menu_keys || !variables)
        return;
    if (once(*this, group_map_screen, 0)) {
        navigator->set_position(map_player->x, map_player->y);
        set_value(navigator, MapNavigator_141::selected_target, -1);
        set_value(box, DialogBackground_136::open_step, 0);
        box->set_visible(false);
        box->set_layer(map_drawings_layer);
    }
    // A light on the player's room while the player's symbol shows.
    if (once(*this, group_map_screen, 1) && value_of(map_player, MapPlayer_78::shown) == 1) {
        auto* light = create_instance<NonTimeEffect_190>(*this, map_player->action_x(), map_player->action_y(),
                                                         map_player->layer_index);
        light->set_animation(light_animation);
        set_value(light, NonTimeEffect_190::turn_speed, light_turn);
        set_value(light, NonTimeEffect_190::fade_step, light_fade_step);
        set_value(light, NonTimeEffect_190::scale_step, light_growth);
    }
    set_transparency(navigator, 0);
    if (navigator->x == map_player->x && navigator->y == map_player->y)
        set_transparency(navigator, navigator_over_player);
    move_navigator(navigator, origin, value_of(inputs, InputVariables_50::horizontal_pressed), value_of(inputs, InputVariables_50::vertical_pressed));
    select_target(*this, navigator, value_of(inputs, InputVariables_50::select_pressed) == 1 && navigator->visible);
    if (!run_speech_box(*this, navigator))
        return;
    const bool from_inventory = value_of(variables, FrameVariables_57::map_by_quick_key) == 0;
    if (from_inventory && (value_of(inputs, InputVariables_50::inventory_pressed) == 1 ||
                           value_of(menu_keys, SettingsInputVariables_247::open_close) == 1)) {
        show_layer(*this, inventory_layer, true);
        close_map_screen(*this);
        // The inventory's one-shot shows the description of the item under the cursor again.
        activate_group(group_inventory);
        return;
    }
    if (value_of(variables, FrameVariables_57::map_by_quick_key) == 1 && value_of(inputs, InputVariables_50::quick_map_held) == 0) {
        restart_room_animations(*this);
        close_map_screen(*this);
        activate_group(group_in_room_play);
    }
}

// The speech box opens: the target's line is taken apart into its speaker (the characters' group
// before the first ")") and its text, and the box fades and grows in over 10 ticks beside the
// navigator.
void Frame3::events_map_screen_stage_a()
{
    auto* box = first_instance<DialogBackground_136>(*this);
    auto* navigator = first_instance<MapNavigator_141>(*this);
    auto* dialogs = first_instance<DialogIni_10>(*this);
    auto* characters = first_instance<CharactersIni_17>(*this);
    if (!box || !navigator || !dialogs || !characters)
        return;
    if (once(*this, group_map_screen_stage_a, 0))
        box->set_visible(true);
    if (once(*this, group_map_screen_stage_a, 1))
        if (FrameObject* target = selected(*this, navigator)) {
            dialogs->set_group(string_of(target, MapTarget_140::dialog_group));
            set_string(dialogs, DialogIni_10::line_key, string_of(target, MapTarget_140::line_key));
        }
    if (once(*this, group_map_screen_stage_a, 2))
        read_line(*dialogs);
    // The map's lines offer no options: a count is skipped.
    double options = 0;
    if (once(*this, group_map_screen_stage_a, 3))
        take_option_count(*dialogs, options);
    if (once(*this, group_map_screen_stage_a, 4))
        take_speaker(*dialogs, *characters);
    if (once(*this, group_map_screen_stage_a, 5))
        tint_box(*box, *characters);
    constexpr int middle = Frame::logical_width / 2;
    if (once(*this, group_map_screen_stage_a, 6) && navigator->x < middle) {
        box->set_position(navigator->action_x() + box_distance, navigator->action_y());
        box->set_direction(2);
    }
    if (once(*this, group_map_screen_stage_a, 7) && navigator->x >= middle) {
        box->set_position(navigator->action_x() - box_distance, navigator->action_y());
        box->set_direction(1);
    }
    if (once(*this, group_map_screen_stage_a, 8))
        keep_box_on_screen(*box, Frame::logical_width, Frame::logical_height);
    if (once(*this, group_map_screen_stage_a, 9))
        set_value(box, DialogBackground_136::open_step, 0);
    add_value(box, DialogBackground_136::open_step, 1);
    show_box_step(*box, 0, 0.8f);
    if (value_of(box, DialogBackground_136::open_step) == box_open_steps) {
        end_group(group_map_screen_stage_a);
        activate_group(group_map_screen_text);
    }
}

// The speaker's portrait beside the box (mirrored in the mirrored layout unless the speaker
// forbids it), the speaker's name, an optional picture of the line, and the line.
void Frame3::events_map_screen_text()
{
    auto* box = first_instance<DialogBackground_136>(*this);
    auto* dialogs = first_instance<DialogIni_10>(*this);
    auto* characters = first_instance<CharactersIni_17>(*this);
    if (!box || !dialogs || !characters)
        return;
    const int shot = group_one_shots[group_map_screen_text].first;
    show_portrait(*this, *box, *characters, shot);
    if (type_instances<DialogCharacter_137>(*this).empty())
        return;
    // The name, even an empty one.
    if (take_one_shot(shot + 3)) {
        create_speech_job(*this, *box, characters->read_current_string("Name", ""));
        start_text_right_of_portrait(*this, *box);
    }
    if (take_one_shot(shot + 4) && mirrored(*box))
        start_text_left_of_portrait(*this, *box);
    if (take_one_shot(shot + 5) && !blit_map_speech(*this, *box, portrait_y(*this) - name_above_portrait))
        return;
    const std::string picture_key = string_of(dialogs, DialogIni_10::line_key) + " Image";
    if (take_one_shot(shot + 6) && dialogs->current_key_exists(picture_key)) {
        create_line_picture(*this, *box, dialogs->read_current_string(picture_key, ""));
        run_event_loop(FastLoop::create_map_dialog_image, 1, [this] { loop_create_map_dialog_image(); });
        if (leaving_group())
            return;
    }
    if (take_one_shot(shot + 7)) {
        create_speech_job(*this, *box, string_of(dialogs, DialogIni_10::line_rest));
        start_text_right_of_portrait(*this, *box);
    }
    if (take_one_shot(shot + 8) && mirrored(*box))
        start_text_left_of_portrait(*this, *box);
    const bool named = characters->current_key_exists("Name");
    if (take_one_shot(shot + 9) && !named)
        move_text_jobs_y(*this, portrait_y(*this) - name_above_portrait);
    if (take_one_shot(shot + 10) && named)
        move_text_jobs_y(*this, portrait_y(*this) - named_text_above_portrait);
    if (take_one_shot(shot + 11)) {
        move_text_jobs_to_start(*this, *box);
        run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
    }
}

// The speech box closes: portrait, picture and letters go, and the box fades and shrinks out.
void Frame3::events_map_screen_stage_b()
{
    auto* box = first_instance<DialogBackground_136>(*this);
    if (!box)
        return;
    if (once(*this, group_map_screen_stage_b, 0)) {
        destroy_all(type_instances<DialogCharacter_137>(*this));
        destroy_all(type_instances<DialogImage_150>(*this));
    }
    if (once(*this, group_map_screen_stage_b, 1))
        destroy_letters(*this, speak_text_tag);
    if (value_of(box, DialogBackground_136::open_step) > 0) {
        add_value(box, DialogBackground_136::open_step, -1);
        show_box_step(*box, 0, 0.7f);
    }
    if (value_of(box, DialogBackground_136::open_step) == 0)
        box->set_visible(false);
}
