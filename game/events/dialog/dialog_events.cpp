// The dialog: its first event freezes the room, and the layout group reads one line, parses its
// head ("(" [option count ","] character ")" text), styles and places the speech box after the
// character's settings and grows it in over 10 ticks before the pop-up group shows the line.
#include "engine/data/ini_values.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/dialog/dialog_objects.h"
#include "game/events/dialog/speech_box.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

namespace {

// Positions in the characters INI are given in tiles and become pixels by this factor, so an X
// Position of 3 means 96 pixels.
constexpr double tile = 32;

// The player's facing: -1 left, 1 right.
double player_facing(Frame3& frame)
{
    auto* common = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame);
    // Without the player's variables the facing is 0, which lies halfway between the two sides
    // when style_box maps it.
    return common ? value_of(common, CommonPlayerVariablesResettedOnDeath_69::facing) : 0;
}

// Rounds a mapped side to a whole direction, halves away from zero: a facing of 0 maps to 1.5 and
// so ends as side 2.
void set_box_direction(DialogBackground_136& box, double direction)
{
    box.set_direction(round_half_away(static_cast<float>(direction)));
}

// Reads the line's head, one on-activation rule each, in their order.
void parse_line(Frame3& frame, const DialogObjects& dialog, int shot)
{
    DialogIni_10& lines = *dialog.lines;
    DialogBackground_136& box = *dialog.box;
    // The shot is taken first in each condition, so a rule uses its slot whether or not its other
    // test holds. The five slots used here are why the layout starts style_box at its first shot
    // plus 5; a rule added here moves that offset.
    if (frame.take_one_shot(shot++))
        set_string(&lines, DialogIni_10::line_key, dialog_line_key_of(lines, value_of(&lines, DialogIni_10::line_number)));
    if (frame.take_one_shot(shot++))
        read_line(lines);
    // The box still holds the previous line's count, and the next rule writes one only if the line
    // has it, so the count must go back to 0 first.
    if (frame.take_one_shot(shot++))
        set_value(&box, DialogBackground_136::option_count, 0);
    double options = 0;
    if (frame.take_one_shot(shot++) && take_option_count(lines, options))
        set_value(&box, DialogBackground_136::option_count, options);
    // Comes after the count is cut off, or the count would be read as part of the name. It makes
    // the speaker the current group of the characters INI, from which style_box and the pop-up
    // group then read.
    if (frame.take_one_shot(shot++))
        take_speaker(lines, *dialog.characters);
}

// Tints, turns and places the box after the speaking character's settings.
void style_box(Frame3& frame, const DialogObjects& dialog, int shot)
{
    CharactersIni_17& characters = *dialog.characters;
    DialogBackground_136& box = *dialog.box;
    const auto setting = [&](const char* key) { return characters.read_current_string(key, ""); };
    const auto number = [&](const char* key, double fallback) { return characters.read_current_number(key, fallback); };
    if (frame.take_one_shot(shot++))
        tint_box(box, characters);
    const double facing = player_facing(frame);
    // A facing of -1 gives side 2 and a facing of 1 gives side 1; the mirrored rule below swaps
    // them.
    if (frame.take_one_shot(shot++) && setting("Direction") == "Player")
        set_box_direction(box, map_range(facing, -1, 1, 2, 1, true));
    if (frame.take_one_shot(shot++) && setting("Direction") == "Mirror Player")
        set_box_direction(box, map_range(facing, -1, 1, 1, 2, true));
    if (frame.take_one_shot(shot++) && setting("Direction") == "Left")
        box.set_direction(2);
    if (frame.take_one_shot(shot++) && setting("Direction") == "Right")
        box.set_direction(1);
    // Adds to the side chosen above, so it has to follow those rules. Twice a whole style is even
    // and keeps the side's parity, which is what mirrored() tests: with style 3, side 1 becomes 7
    // and side 2 becomes 8.
    if (frame.take_one_shot(shot++))
        box.set_direction(saturate_to_int(box.get_direction() + 2 * number("Box Style", 0)));

    // Mirroring multiplies the X offset by the facing: an X Position of 3 puts the box 96 pixels
    // to the right of a player facing right and 96 to the left of one facing left. The relative
    // placement adds the offset as it is. Without a Y Position the box stands four tiles, 128
    // pixels, above the player.
    const bool mirror = frame.take_one_shot(shot++) && setting("Position") == "Mirror Player";
    const bool relative = frame.take_one_shot(shot++) && setting("Position") == "Player Relative";
    if (mirror || relative) {
        if (FrameObject* player = frame.first_qualifier_instance(qualifier_player)) {
            const double side = mirror ? facing : 1;
            box.set_x(saturate_to_int(player->x + number("X Position", 0) * tile * side));
            box.set_y(saturate_to_int(player->y + number("Y Position", -4) * tile));
        }
    }
    if (frame.take_one_shot(shot++) && setting("Position") == "Absolute") {
        // The extra 16 pixels are half a tile and lead from the tile's corner to its centre: an X
        // Position of 5 gives 176.
        box.set_x(saturate_to_int(number("X Position", 0) * tile + 16));
        box.set_y(saturate_to_int(number("Y Position", 0) * tile + 16));
    }
    // Has to follow the placements above, since a player near the room's edge can push the box
    // past the margins.
    if (frame.take_one_shot(shot++))
        keep_box_on_screen(box, frame.width, frame.height);
    // The layout adds its first step right after this, so the opening counts up from 0 again for
    // each line.
    if (frame.take_one_shot(shot++))
        set_value(&box, DialogBackground_136::open_step, 0);
}

}  // namespace

DialogObjects dialog_objects(Frame3& frame)
{
    return {first_instance<DialogIni_10>(frame), first_instance<CharactersIni_17>(frame),
            first_instance<DialogBackground_136>(frame)};
}

std::string dialog_line_key_of(const DialogIni_10& lines, double number)
{
    return string_of(&lines, DialogIni_10::dialog_key) + " " + number_to_string(number);
}

DialogCharacter_137* dialog_portrait(Frame3& frame)
{
    SelectionList& portraits = type_instances<DialogCharacter_137>(frame);
    return portraits.empty() ? nullptr : static_cast<DialogCharacter_137*>(portraits.front());
}

bool mirrored(const DialogBackground_136& box)
{
    return box.get_direction() % 2 == 0;
}

// Runs the dialog's three phases in a fixed order: layout, pop-up, options. When the options group
// finds a further line it activates the layout again, whose call here has already passed, so that
// line is laid out from the next run on.
void Frame3::events_dialog()
{
    // The dialog's start freezes the room under the box.
    if (take_one_shot(group_one_shots[group_dialog].first)) {
        SelectionList& fairies = type_instances<Fairy_115>(*this);
        FrameObject* player = fairies.empty() ? nullptr : first_qualifier_instance(qualifier_player);
        for (FrameObject* fairy : fairies) {
            fairy->set_visible(false);
            if (player)
                fairy->set_position(player->x, player->y);
        }
        for (FrameObject* npc : type_instances<NPC_143>(*this)) {
            as_active(npc)->force_frame(65535);
            as_active(npc)->restore_frame();
        }
        // When the dialog ends, the options group starts these animations again and shows the
        // fairies; a change to what is stopped or hidden here needs its counterpart there.
        for (FrameObject* paused : qualifier_instances(qualifier_pause))
            as_active(paused)->stop_animation();
        for (FrameObject* ring : type_instances<PlayerInteractionRing_142>(*this))
            ring->blend_color.set_inverted_alpha(255);
        if (const DialogObjects dialog = dialog_objects(*this)) {
            dialog.box->set_visible(true);
            dialog.box->set_layer(box_layer);
            // Cleared once per dialog and not per line, because Select appends the chosen number
            // of each line that has options.
            set_string(dialog.box, DialogBackground_136::chosen_options, "");
            set_value(dialog.lines, DialogIni_10::line_number, 0);
        }
        activate_group(group_dialog_layout);
    }
    if (!run_group(group_dialog_layout, &Frame3::events_dialog_layout))
        return;
    if (!run_group(group_dialog_popup, &Frame3::events_dialog_popup))
        return;
    run_group(group_dialog_options, &Frame3::events_dialog_options);
}

void Frame3::events_dialog_layout()
{
    const DialogObjects dialog = dialog_objects(*this);
    if (!dialog)
        return;
    const int first_shot = group_one_shots[group_dialog_layout].first;
    parse_line(*this, dialog, first_shot);
    style_box(*this, dialog, first_shot + 5);

    // The box grows from 80 % to full size and from invisible to opaque.
    DialogBackground_136& box = *dialog.box;
    // Unlike the rules above, this part runs on every tick of the group.
    add_value(&box, DialogBackground_136::open_step, 1);
    show_box_step(box, 0, 0.8f);
    // The step starts at 0 and rises by 1, so it meets this value exactly. The options group later
    // counts down from the same value to 0.
    if (value_of(&box, DialogBackground_136::open_step) == box_open_steps) {
        end_group(group_dialog_layout);
        activate_group(group_dialog_popup);
    }
}
