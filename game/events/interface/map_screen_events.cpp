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
#include "game/events/interface/map_screen.h"
#include "game/events/interface/overlay_objects.h"
#include "game/frames/data_paths.h"

namespace {

// The navigator stays on the map: 48 x 30 cells of 16 pixels from the origin.
constexpr int map_width = (map_columns - 1) * map_cell_size;
constexpr int map_height = (map_rows - 1) * map_cell_size;

// The speech box (DialogBackground_136): value A its opening step 0..10, value D the x at which
// its texts start; direction 2 right of the navigator, 1 left of it (even: mirrored layout).
constexpr int box_step = value_A;
constexpr int box_text_x = value_D;
constexpr int box_steps = 10;
constexpr int box_distance = 165;
constexpr int box_margin_x = 150;
constexpr int box_margin_y = 92;
constexpr int speech_width = 190;
const std::string speech_tag = "Speak Text";

// The navigator's value B: the selected target's identity, or -1.
constexpr int selected_target = value_B;

bool mirrored(const FrameObject& box)
{
    return std::fmod(box.direction, 2) == 0;
}

void set_box_opening(Active& box, float scale_at_start)
{
    const double step = value_of(&box, box_step);
    set_transparency(&box, static_cast<int>(map_range(step, 0, box_steps, 255, 0, true)));
    box.set_scale(map_range(step, 0, box_steps, scale_at_start, 1.0f, true));
}

FrameObject* selected(Frame3& frame, FrameObject* navigator)
{
    FrameObject* target = instance_from_number(value_of(navigator, selected_target));
    return target && target->type_id == MapTarget_140::type_id && !target->destroying ? target : nullptr;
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
        set_value(navigator, selected_target, -1);
        set_value(box, box_step, 0);
        box->set_visible(false);
        box->set_layer(map_drawings_layer);
    }
    // A light on the player's room while the player's symbol shows.
    if (once(*this, group_map_screen, 1) && value_of(map_player, value_A) == 1) {
        auto* light = create_instance<NonTimeEffect_190>(*this, map_player->action_x(), map_player->action_y(),
                                                         map_player->layer_index);
        light->set_animation(12);
        set_value(light, value_C, 12);
        set_value(light, value_A, 10);
        set_value(light, value_E, -0.012);
    }
    set_transparency(navigator, 0);
    if (navigator->x == map_player->x && navigator->y == map_player->y)
        set_transparency(navigator, 128);
    const double dx = value_of(inputs, InputVariables_50::horizontal_pressed), dy = value_of(inputs, InputVariables_50::vertical_pressed);
    if (std::fabs(dy) + std::fabs(dx) != 0 && navigator->visible) {
        navigator->set_x(round_half_away(clamp_value(dx * map_cell_size + navigator->x, origin->x, origin->x + map_width)));
        navigator->set_y(round_half_away(clamp_value(dy * map_cell_size + navigator->y, origin->y, origin->y + map_height)));
        set_value(navigator, selected_target, -1);
    }
    // Select on a target selects it; Select elsewhere or while a target is selected deselects.
    const bool select = value_of(inputs, InputVariables_50::select_pressed) == 1 && navigator->visible;
    if (select)
        global_values->set(GlobalValue::script_success, 1);
    if (select && value_of(navigator, selected_target) == -1) {
        const SelectionList targets = at_position(type_instances<MapTarget_140>(*this), navigator->x, navigator->y);
        if (!targets.empty()) {
            set_value(navigator, selected_target, make_instance_ref(targets.front()).to_number());
            global_values->set(GlobalValue::script_success, 0);
        }
    }
    if (select && global_values->get(GlobalValue::script_success) == 1)
        set_value(navigator, selected_target, -1);
    if (value_of(navigator, selected_target) != -1 && !group_is_on(group_map_screen_stage_a) &&
        !group_is_on(group_map_screen_text)) {
        deactivate_group(group_map_screen_stage_b);
        activate_group(group_map_screen_stage_a);
    }
    if (!run_group(group_map_screen_stage_a, &Frame3::events_map_screen_stage_a))
        return;
    if (!run_group(group_map_screen_text, &Frame3::events_map_screen_text))
        return;
    if (value_of(navigator, selected_target) == -1 && !group_is_on(group_map_screen_stage_b)) {
        deactivate_group(group_map_screen_stage_a);
        deactivate_group(group_map_screen_text);
        activate_group(group_map_screen_stage_b);
    }
    if (!run_group(group_map_screen_stage_b, &Frame3::events_map_screen_stage_b))
        return;
    auto close_map = [this] {
        show_layer(*this, map_cells_layer, false);
        show_layer(*this, map_drawings_layer, false);
        run_event_loop(FastLoop::clear_inventory_text, 1, [this] { loop_clear_inventory_text(); });
        end_group(group_map_screen);
    };
    const bool from_inventory = value_of(variables, FrameVariables_57::map_by_quick_key) == 0;
    if (from_inventory && (value_of(inputs, InputVariables_50::inventory_pressed) == 1 || value_of(menu_keys, menu_open_close) == 1)) {
        show_layer(*this, inventory_layer, true);
        close_map();
        // The inventory's one-shot shows the description of the item under the cursor again.
        activate_group(group_inventory);
        return;
    }
    if (value_of(variables, FrameVariables_57::map_by_quick_key) == 1 && value_of(inputs, InputVariables_50::quick_map_held) == 0) {
        restart_room_animations(*this);
        close_map();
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
            dialogs->set_group(string_of(target, 0));
            set_string(dialogs, 2, string_of(target, 1));
        }
    if (once(*this, group_map_screen_stage_a, 2))
        set_string(dialogs, 1, safe_substring(dialogs->read_current_string(string_of(dialogs, 2), ""), 1, 65535));
    if (once(*this, group_map_screen_stage_a, 3)) {
        const std::string line = string_of(dialogs, 1);
        if (line.size() > 1 && line[1] == ',')
            set_string(dialogs, 1, safe_substring(line, 2, 65535));
    }
    if (once(*this, group_map_screen_stage_a, 4)) {
        // Without a ")" the speaker and the text are both the whole line.
        const std::string line = string_of(dialogs, 1);
        const int end = string_find(line, ")", 0);
        characters->set_group(end < 0 ? line : string_left(line, end));
        set_string(dialogs, 1, safe_substring(line, end + 1, 65535));
    }
    if (once(*this, group_map_screen_stage_a, 5)) {
        box->set_shader_parameter("r", characters->read_current_number("Color 0", 0));
        box->set_shader_parameter("g", characters->read_current_number("Color 1", 0));
        box->set_shader_parameter("b", characters->read_current_number("Color 2", 0));
    }
    constexpr int middle = Frame::logical_width / 2;
    if (once(*this, group_map_screen_stage_a, 6) && navigator->x < middle) {
        box->set_position(navigator->action_x() + box_distance, navigator->action_y());
        box->set_direction(2);
    }
    if (once(*this, group_map_screen_stage_a, 7) && navigator->x >= middle) {
        box->set_position(navigator->action_x() - box_distance, navigator->action_y());
        box->set_direction(1);
    }
    if (once(*this, group_map_screen_stage_a, 8)) {
        box->set_x(round_half_away(clamp_value(box->x, box_margin_x, Frame::logical_width - box_margin_x)));
        box->set_y(round_half_away(clamp_value(box->y, box_margin_y, Frame::logical_height - box_margin_y)));
    }
    if (once(*this, group_map_screen_stage_a, 9))
        set_value(box, box_step, 0);
    set_value(box, box_step, value_of(box, box_step) + 1);
    set_box_opening(*box, 0.8f);
    if (value_of(box, box_step) == box_steps) {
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
    const std::string world = global_strings->get(GlobalString::world_folder);
    const bool mirror = mirrored(*box);
    if (once(*this, group_map_screen_text, 0)) {
        auto* portrait = create_instance<DialogCharacter_137>(*this, box->x, box->y, box->layer_index);
        if (auto path = world_data_path(world, "Characters", characters->read_current_string("Image", ""), ".png"))
            portrait->load(*path);
        portrait->set_hotspot(portrait->width - 50, portrait->height / 2);
        portrait->set_position(box->action_x(), box->action_y());
    }
    SelectionList portraits = type_instances<DialogCharacter_137>(*this);
    if (portraits.empty())
        return;
    FrameObject* portrait = portraits.front();
    if (once(*this, group_map_screen_text, 1) && mirror)
        for (FrameObject* each : portraits) {
            as_picture(each)->set_hotspot(50, each->height / 2);
            each->set_x(box->action_x());
        }
    if (once(*this, group_map_screen_text, 2) && mirror && characters->read_current_number("Disable Flip", 0) == 0)
        for (FrameObject* each : portraits)
            as_picture(each)->toggle_flip_x();
    // The texts start right of the portrait, or in the mirrored layout end left of it.
    auto place_text_start = [&] {
        set_value(box, box_text_x, portrait->box_edge(2));
    };
    auto mirror_text_start = [&] {
        if (!mirror)
            return;
        auto* first_job = first_instance<TextGenerator_134>(*this);
        set_value(box, box_text_x, portrait->box_edge(0) - value_of(first_job, value_B));
    };
    auto blit_every_job = [&] {
        for (FrameObject* job : type_instances<TextGenerator_134>(*this))
            job->set_x(static_cast<int>(value_of(box, box_text_x)));
        run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
    };
    if (once(*this, group_map_screen_text, 3)) {
        create_text_job(*this, box->x, box->y, box->layer_index, characters->read_current_string("Name", ""),
                        speech_width, speech_tag);
        place_text_start();
    }
    if (once(*this, group_map_screen_text, 4))
        mirror_text_start();
    if (once(*this, group_map_screen_text, 5)) {
        for (FrameObject* job : type_instances<TextGenerator_134>(*this))
            job->set_y(portrait->y - 48);
        blit_every_job();
        if (leaving_group())
            return;
    }
    const std::string picture_key = string_of(dialogs, 2) + " Image";
    if (once(*this, group_map_screen_text, 6) && dialogs->current_key_exists(picture_key)) {
        auto* picture = create_instance<DialogImage_150>(*this, box->x, box->y, box->layer_index);
        if (auto path = world_data_path(world, "Dialog", dialogs->read_current_string(picture_key, ""), ".png"))
            picture->load(*path);
        picture->set_hotspot_fraction(0.0f, 0.5f);
        picture->set_position(portrait->box_edge(2), box->y);
        run_event_loop(FastLoop::create_map_dialog_image, 1, [this] { loop_create_map_dialog_image(); });
        if (leaving_group())
            return;
    }
    if (once(*this, group_map_screen_text, 7)) {
        create_text_job(*this, box->x, box->y, box->layer_index, string_of(dialogs, 1), speech_width, speech_tag);
        place_text_start();
    }
    if (once(*this, group_map_screen_text, 8))
        mirror_text_start();
    // The line starts under the name when the speaker has one.
    const bool named = characters->current_key_exists("Name");
    if (once(*this, group_map_screen_text, 9) && !named)
        for (FrameObject* job : type_instances<TextGenerator_134>(*this))
            job->set_y(portrait->y - 48);
    if (once(*this, group_map_screen_text, 10) && named)
        for (FrameObject* job : type_instances<TextGenerator_134>(*this))
            job->set_y(portrait->y - 18);
    if (once(*this, group_map_screen_text, 11))
        blit_every_job();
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
        destroy_letters(*this, speech_tag);
    if (value_of(box, box_step) > 0) {
        set_value(box, box_step, value_of(box, box_step) - 1);
        set_box_opening(*box, 0.7f);
    }
    if (value_of(box, box_step) == 0)
        box->set_visible(false);
}
