// The picture beside the dialog portrait, placed after the box's side ("Create Dialog Image" in a
// dialog, "Create Map Dialog Image" on the map screen), the chosen options handed to the scripts
// as a list of integers ("Selected Option List"), and the map screen's clean-up of the portrait,
// the pictures and the speech letters ("Clear Inventory Text").
#include "engine/data/ini_values.h"
#include "engine/data/script_values.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/dialog/dialog_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

// A picture exactly this wide is centred on the box.
constexpr int centred_picture_width = 267;

void place_dialog_image(Frame3& frame)
{
    auto* box = first_instance<DialogBackground_136>(frame);
    if (!box)
        return;
    SelectionList& images = type_instances<DialogImage_150>(frame);
    if (mirrored(*box)) {
        // The picture ends at the portrait's left side.
        DialogCharacter_137* portrait = dialog_portrait(frame);
        for (FrameObject* image : images) {
            as_picture(image)->set_hotspot_fraction(1.0f, 0.5f);
            image->set_position(portrait ? portrait->box_edge(0) : 0, box->y);
        }
    }
    if (!images.empty() && as_picture(images.front())->image_width() == centred_picture_width)
        for (FrameObject* image : images) {
            as_picture(image)->set_hotspot_fraction(0.5f, 0.5f);
            image->set_position(box->x, box->y);
        }
}

}  // namespace

bool Frame3::loop_create_dialog_image()
{
    if (group_is_on(group_dialog_popup))
        place_dialog_image(*this);
    return true;
}

bool Frame3::loop_create_map_dialog_image()
{
    if (group_is_on(group_map_screen_text))
        place_dialog_image(*this);
    return true;
}

bool Frame3::loop_selected_option_list()
{
    if (!group_is_on(group_dialog_options))
        return true;
    auto* box = first_instance<DialogBackground_136>(*this);
    if (!box)
        return true;
    // One digit per chosen option; anything else counts as 0.
    const std::string digit = safe_substring(string_of(box, DialogBackground_136::chosen_options), loop_position(FastLoop::selected_option_list), 1);
    append_script_integer(global_values->get(GlobalValue::scratch_a), saturate_to_int(parse_number_or_default(digit, 0)));
    return true;
}

bool Frame3::loop_clear_inventory_text()
{
    if (!group_is_on(group_map_screen))
        return true;
    destroy_all(type_instances<DialogCharacter_137>(*this));
    destroy_all(type_instances<DialogImage_150>(*this));
    destroy_all(tagged_letters(*this, speak_text_tag));
    return true;
}
