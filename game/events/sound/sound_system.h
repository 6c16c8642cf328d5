// What the sound events share: the sound system's array (one row of eight numbers per channel)
// and its scratch holder, the channel of an emitter, and the volume curve.
//
// Emitters and modifiers number channels from 1; channel n is the sound manager's channel n - 1
// and row n - 1 of the array.
#pragma once

#include <algorithm>
#include <string>

#include "engine/audio/media.h"
#include "engine/data/array_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"

// The volume modifiers: each adds to and scales the mixed volume, pan and frequency of its
// channel ranges.
inline constexpr int qualifier_volume_modifiers[] = {
    BellSFXKiller_161::type_id, BellMusicKiller_162::type_id, BellAmbianceKiller_163::type_id,
    ScriptedSFXFade_167::type_id, DialogInventoryFader_179::type_id, ScriptedAmbianceFade_203::type_id,
    MusicVolume_210::type_id, MbianceVolume_211::type_id, SoundVolume_212::type_id, 0};

// Every emitter type holds the same values; the sound chain names them after the SFX emitter.
using SoundEmitter = SFXEmitter_153;
template <typename Emitter>
constexpr bool has_emitter_layout =
    Emitter::loop_count == SoundEmitter::loop_count && Emitter::volume == SoundEmitter::volume &&
    Emitter::pan == SoundEmitter::pan && Emitter::frequency == SoundEmitter::frequency &&
    Emitter::first_channel == SoundEmitter::first_channel && Emitter::last_channel == SoundEmitter::last_channel &&
    Emitter::channel == SoundEmitter::channel && Emitter::tracking == SoundEmitter::tracking &&
    Emitter::stop_request == SoundEmitter::stop_request && Emitter::source == SoundEmitter::source &&
    Emitter::delay == SoundEmitter::delay && Emitter::sound_index == SoundEmitter::sound_index &&
    Emitter::range_position == SoundEmitter::range_position && Emitter::fetch_request == SoundEmitter::fetch_request &&
    Emitter::volume_modulator_min == SoundEmitter::volume_modulator_min &&
    Emitter::volume_modulator_max == SoundEmitter::volume_modulator_max &&
    Emitter::frequency_modulator_min == SoundEmitter::frequency_modulator_min &&
    Emitter::frequency_modulator_max == SoundEmitter::frequency_modulator_max &&
    Emitter::sync_first_channel == SoundEmitter::sync_first_channel &&
    Emitter::sync_last_channel == SoundEmitter::sync_last_channel && Emitter::sound == SoundEmitter::sound &&
    Emitter::kind == SoundEmitter::kind && Emitter::stop_trigger_0 == SoundEmitter::stop_trigger_0 &&
    Emitter::stop_trigger_1 == SoundEmitter::stop_trigger_1;
static_assert(has_emitter_layout<AmbianceEmitter_154> && has_emitter_layout<MusicEmitter_156> &&
              has_emitter_layout<OneshotSongEmitter_158> && has_emitter_layout<BellEmitter_160> &&
              has_emitter_layout<ElectricityEmitter_180> && has_emitter_layout<LaserEmitter_181>);

// An emitter's tracking: a one-shot goes in the run that starts its sound; a tracked emitter
// waits to start, then keeps its channel's base row up to date and lives while its channel plays.
constexpr int tracking_one_shot = 0, tracking_waiting = 1, tracking_playing = 2;

// Every volume modifier holds the same values; the mixing names them after the music volume.
using VolumeModifier = MusicVolume_210;
template <typename Modifier>
constexpr bool has_modifier_layout =
    Modifier::range_1_first == VolumeModifier::range_1_first && Modifier::range_1_last == VolumeModifier::range_1_last &&
    Modifier::range_2_first == VolumeModifier::range_2_first && Modifier::range_2_last == VolumeModifier::range_2_last &&
    Modifier::volume_added == VolumeModifier::volume_added && Modifier::pan_added == VolumeModifier::pan_added &&
    Modifier::frequency_added == VolumeModifier::frequency_added &&
    Modifier::volume_percent == VolumeModifier::volume_percent && Modifier::pan_percent == VolumeModifier::pan_percent &&
    Modifier::frequency_percent == VolumeModifier::frequency_percent;
static_assert(has_modifier_layout<ScriptedSFXFade_167> && has_modifier_layout<DialogInventoryFader_179> &&
              has_modifier_layout<BellSFXKiller_161> && has_modifier_layout<BellMusicKiller_162> &&
              has_modifier_layout<BellAmbianceKiller_163> && has_modifier_layout<ScriptedAmbianceFade_203> &&
              has_modifier_layout<MbianceVolume_211> && has_modifier_layout<SoundVolume_212>);

// The columns of a channel's row.
enum SoundRowColumn : int {
    row_base_volume,
    row_base_pan,
    row_base_frequency,
    row_serial,
    row_mixed_volume,
    row_mixed_pan,
    row_mixed_frequency,
    row_reserved
};

// A channel range whose last channel is below its first is the single first channel: the chain
// raises the last value to the first every tick.
inline void close_range(FrameObject* object, int first, int last)
{
    set_value(object, last, std::max(value_of(object, first), value_of(object, last)));
}

// The lowest serial a search starts from.
inline constexpr double sound_serial_ceiling = 2147483646.0;

using SoundVariables = SoundSystemVariablesConstants_165;

struct SoundSystem {
    ArrayObject* array = nullptr;
    FrameObject* variables = nullptr;  // the scratch values of allocation, mixing and sync

    explicit operator bool() const { return array && variables; }
    // Rows exist for channels 1 to 32 only: others read 0 and take no writes.
    double row(double channel, int column) const { return array->get(column, saturate_to_int(channel - 1)); }
    void set_row(double channel, int column, double value) { array->set(column, saturate_to_int(channel - 1), value); }
    // The channel's base volume, pan and frequency become the emitter's.
    void set_base_row(double channel, const FrameObject* emitter)
    {
        set_row(channel, row_base_volume, value_of(emitter, SoundEmitter::volume));
        set_row(channel, row_base_pan, value_of(emitter, SoundEmitter::pan));
        set_row(channel, row_base_frequency, value_of(emitter, SoundEmitter::frequency));
    }
    double variable(int index) const { return value_of(variables, index); }
    void set_variable(int index, double value) { set_value(variables, index, value); }
};

SoundSystem sound_system(Frame& frame);

// The sound manager's channel of a 1-based channel number (truncated), or null outside 1..32.
SoundChannel* emitter_channel(Media* media, double channel);
// A channel that plays: inside 1..32 and not free.
bool channel_playing(Media* media, double channel);

// The volume a channel gets for a mixed volume: (mixed / 100) ^ (100 / exponent) x 100, so an
// exponent of 100 sends the mixed volume unchanged.
double curved_volume(double mixed, double exponent);

// The file of a music track: the world's folder, "/Music/", the definition's "File" and ".ogg" (a
// track without a "File" names ".ogg", which does not load). A name that would lead outside the
// world gives the empty path, which plays nothing (with a line on standard output, once).
std::string music_track_path(const std::string& world, const std::string& file);

// Asks every emitter whose stop trigger is the text ("Load Room", "Death") to stop.
void stop_triggered_sounds(Frame& frame, const std::string& trigger);

// A scripted fader's percentage H moves by its step K per tick, within 0 to 100 (null: nothing).
void step_scripted_fade(FrameObject* fade);
