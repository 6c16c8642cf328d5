// The sound events of running play, in their order at the end of the group: the music, the
// ambiance fades, the hum and the volume modifiers, then the emitter chain that turns all of it
// into work on the channels. The settings page's volume markers are placed from the settings
// when the game starts.
#include "engine/data/ini_object.h"
#include "engine/objects/text.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

void stop_triggered_sounds(Frame& frame, const std::string& trigger)
{
    for (int string : {SoundEmitter::stop_trigger_0, SoundEmitter::stop_trigger_1})
        for (FrameObject* emitter : with_string(frame.qualifier_instances(qualifier_sound_emitters), string, trigger))
            set_value(emitter, SoundEmitter::stop_request, 1);
}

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
