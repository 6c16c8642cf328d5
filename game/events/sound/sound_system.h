// What the sound events share: the sound system's array (one row of eight numbers per channel)
// and its scratch holder, the channel of an emitter, and the volume curve.
//
// Emitters and modifiers number channels from 1; channel n is the sound manager's channel n - 1
// and row n - 1 of the array.
#pragma once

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

// The lowest serial a search starts from.
inline constexpr double sound_serial_ceiling = 2147483646.0;

struct SoundSystem {
    ArrayObject* array = nullptr;
    FrameObject* variables = nullptr;  // the scratch values of allocation, mixing and sync

    explicit operator bool() const { return array && variables; }
    // Rows exist for channels 1 to 32 only: others read 0 and take no writes.
    double row(double channel, int column) const { return array->get(column, saturate_to_int(channel - 1)); }
    void set_row(double channel, int column, double value) { array->set(column, saturate_to_int(channel - 1), value); }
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

// A scripted fader's percentage H moves by its step K per tick, within 0 to 100 (null: nothing).
void step_scripted_fade(FrameObject* fade);
