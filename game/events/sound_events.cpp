// The sound events of running play, in their order at the end of the group: the music, the
// ambiance fades, the hum and the volume modifiers, then the emitter chain that turns all of it
// into work on the channels. The settings page's volume markers are placed from the settings
// when the game starts.
#include "engine/data/ini_object.h"
#include "engine/objects/text.h"
#include "game/events/sound_system.h"
#include "game/frames/frame3.h"

void Frame3::running_game_sound_events()
{
    music_events();
    if (leaving_group())
        return;
    ambiance_events();
    if (leaving_group())
        return;
    hum_and_modifier_events();
    sound_emitter_chain();
}

// The volume markers on the entry's line move to the volume stored under the entry's key (its
// second paragraph), counted in pixels from the left end of the volume bars.
bool Frame3::foreach_get_volume_setting(FrameObject* entry)
{
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* bar = first_instance<VolumeBackground_243>(*this);
    if (!settings || !bar || !group_is_on(group_game_start))
        return true;
    // Run by name, the loop may be handed an object that is no text: its key is then empty.
    auto* text = dynamic_cast<Text*>(entry);
    const double volume = settings->read_current_number(text ? text->get_paragraph(1) : std::string(), 100);
    for (FrameObject* marker : type_instances<VolumeValue_244>(*this))
        if (marker->y == entry->y)
            marker->x = saturate_to_int(bar->x + volume);
    return true;
}
