// The room ambiance: eight looping slots on channels 1 to 8, one emitter each, made when the game
// starts. A room load merges the room's presets into one table and starts, on every slot, a fade
// from where it stands to the room's volume and pitch over 50 ticks.
#include <algorithm>
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/random.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

namespace {

// A fade runs its position from 0 to 1 in 50 ticks, then marks itself over.
constexpr double fade_done = 2;
constexpr double fade_step = 0.02;
// A preset's frequency is a percentage of 44100 Hz.
constexpr double hertz_per_percent = 441;

bool fading(FrameObject* emitter)
{
    return value_of(emitter, AmbianceEmitter_154::fade_position) < 1;
}

std::string slot_key(int slot, const char* what)
{
    return "Ambiance " + std::to_string(slot) + " " + what;
}

}  // namespace

void Frame3::ambiance_events()
{
    auto emitters = [this] { return type_instances<AmbianceEmitter_154>(*this); };
    if (SelectionList moving = kept(emitters(), fading); !moving.empty()) {
        run_event_foreach(loop_fade_ambiance, moving);
        if (leaving_group())
            return;
    }
    for (FrameObject* emitter : kept(emitters(), fading))
        set_value(emitter, AmbianceEmitter_154::fade_position,
                  std::min(value_of(emitter, AmbianceEmitter_154::fade_position) + fade_step, 1.0));
    auto at_end = [](FrameObject* e) { return value_of(e, AmbianceEmitter_154::fade_position) == 1; };
    for (FrameObject* emitter : kept(emitters(), at_end)) {
        set_value(emitter, AmbianceEmitter_154::volume, value_of(emitter, AmbianceEmitter_154::fade_volume_to));
        set_value(emitter, AmbianceEmitter_154::fade_position, fade_done);
    }
    step_scripted_fade(first_instance<ScriptedAmbianceFade_203>(*this));
}

// Volume and frequency at the fade's position, held between the fade's two ends.
bool Frame3::foreach_fade_ambiance(FrameObject* emitter)
{
    if (!group_is_on(group_running_game))
        return true;
    const float position = static_cast<float>(value_of(emitter, AmbianceEmitter_154::fade_position));
    auto faded = [&](int from, int to) {
        const float start = static_cast<float>(value_of(emitter, from));
        const float end = static_cast<float>(value_of(emitter, to));
        return clamp_value(start + (end - start) * position, start, end);
    };
    set_value(emitter, AmbianceEmitter_154::volume,
              faded(AmbianceEmitter_154::fade_volume_from, AmbianceEmitter_154::fade_volume_to));
    set_value(emitter, AmbianceEmitter_154::frequency,
              faded(AmbianceEmitter_154::fade_frequency_from, AmbianceEmitter_154::fade_frequency_to));
    return true;
}

bool Frame3::loop_create_ambiance_emitter()
{
    if (!group_is_on(group_game_start))
        return true;
    const int slot = loop_position(FastLoop::create_ambiance_emitter);
    auto* emitter = create_instance<AmbianceEmitter_154>(*this, 0, 0, 0);
    set_value(emitter, AmbianceEmitter_154::first_channel, slot + 1);
    set_value(emitter, AmbianceEmitter_154::last_channel, slot + 1);
    set_string(emitter, AmbianceEmitter_154::sound, "Ambiance " + std::to_string(slot));
    return true;
}

// The room's preset at the loop's index, when it names one, sets the slots it has both keys of.
bool Frame3::loop_load_ambiance_setting()
{
    auto* room = first_instance<WorldBinSettings_121>(*this);
    auto* presets = first_instance<AmbianceIni_9>(*this);
    if (!room || !presets || !group_is_on(group_room_contents))
        return true;
    const std::string preset =
        room->read_current_string("Ambiance " + std::to_string(loop_position(FastLoop::load_ambiance_setting)), "");
    if (preset.empty())
        return true;
    presets->set_group(preset);
    run_fast_loop(FastLoop::copy_ambiance_setting, 8, [this] { loop_copy_ambiance_setting(); });
    return true;
}

// A later preset replaces what an earlier one set for the slot.
bool Frame3::loop_copy_ambiance_setting()
{
    auto* presets = first_instance<AmbianceIni_9>(*this);
    auto* table = first_instance<RoomAmbianceSettings_155>(*this);
    if (!presets || !table || !group_is_on(group_room_contents))
        return true;
    const int slot = loop_position(FastLoop::copy_ambiance_setting);
    const std::string volume = slot_key(slot, "Volume");
    const std::string frequency = slot_key(slot, "Frequency");
    if (presets->current_key_exists(volume) && presets->current_key_exists(frequency)) {
        table->write_current_number(volume, presets->read_current_number(volume, 0));
        table->write_current_number(frequency, presets->read_current_number(frequency, 0));
    }
    return true;
}

// Starts the slot's fade towards the room's table. A slot the room does not set fades to silence
// at its pitch; a silent slot takes its new pitch at once and fades in; an audible one glides to
// the new volume and pitch. The pitch is the preset's percentage of 44100 Hz, varied at random by
// up to its pitch variation.
bool Frame3::foreach_apply_ambiance_settings_to_emitters(FrameObject* emitter)
{
    auto* table = first_instance<RoomAmbianceSettings_155>(*this);
    if (!table || !group_is_on(group_room_contents))
        return true;
    const std::string slot = "Ambiance " + number_to_string(value_of(emitter, AmbianceEmitter_154::first_channel) - 1);
    const double volume = value_of(emitter, AmbianceEmitter_154::volume);
    const double frequency = value_of(emitter, AmbianceEmitter_154::frequency);
    auto room_frequency = [&] {
        const float variation = static_cast<float>(value_of(emitter, AmbianceEmitter_154::pitch_variation) / 100);
        return random_float_range(1 - variation, 1 + variation) * table->read_current_number(slot + " Frequency", 0) *
               hertz_per_percent;
    };
    if (!table->current_key_exists(slot + " Volume")) {
        set_value(emitter, AmbianceEmitter_154::fade_volume_from, volume);
        set_value(emitter, AmbianceEmitter_154::fade_volume_to, 0);
        set_value(emitter, AmbianceEmitter_154::fade_frequency_from, frequency);
        set_value(emitter, AmbianceEmitter_154::fade_frequency_to, frequency);
    } else if (volume == 0) {
        const double pitch = room_frequency();
        set_value(emitter, AmbianceEmitter_154::fade_volume_from, 0);
        set_value(emitter, AmbianceEmitter_154::fade_volume_to, table->read_current_number(slot + " Volume", 0));
        set_value(emitter, AmbianceEmitter_154::fade_frequency_from, pitch);
        set_value(emitter, AmbianceEmitter_154::fade_frequency_to, pitch);
        set_value(emitter, AmbianceEmitter_154::frequency, pitch);
    } else if (volume > 0) {
        set_value(emitter, AmbianceEmitter_154::fade_volume_from, volume);
        set_value(emitter, AmbianceEmitter_154::fade_volume_to, table->read_current_number(slot + " Volume", 0));
        set_value(emitter, AmbianceEmitter_154::fade_frequency_from, frequency);
        set_value(emitter, AmbianceEmitter_154::fade_frequency_to, room_frequency());
    }
    return true;
}
