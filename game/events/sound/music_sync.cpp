/*
 * Splits the beat test into a reading step and a testing step that share three global scratch
 * cells, so read_sync_track must run before on_sync_beat with no other write to those cells in
 * between.
 */
#include "game/events/sound/music_sync.h"

#include "engine/audio/media.h"
#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/music_pattern.h"

namespace {

// The scratch cells: the track, its play position and the song's length, in milliseconds.
constexpr int track_string = GlobalString::scratch_text;
constexpr int position_value = GlobalValue::scratch_a, length_value = GlobalValue::scratch_b;
constexpr int channel_count = 32;

}  // namespace

void read_sync_track(Frame& frame, const std::string& key)
{
    auto* music = first_instance<MusicIni_19>(frame);
    if (!music)
        return;
    const std::string source = string_of(music, MusicIni_19::sync_source);
    const SelectionList emitters =
        with_string(type_instances<MusicEmitter_156>(frame), MusicEmitter_156::track, source);
    if (emitters.empty())
        return;
    frame.global_strings->set(track_string, music->read_string(source, key, ""));
    // Emitters count channels from 1 and the media from 0, so an emitter still without a channel
    // (0) becomes -1 and fails the range check; its position then reads as 0, the track's first
    // slice.
    const int channel = saturate_to_int(value_of(emitters.front(), MusicEmitter_156::channel) - 1);
    const bool playing = channel >= 0 && channel < channel_count && frame.media;
    frame.global_values->set(position_value, playing ? frame.media->channel_position_ms(channel) : 0.0);
    frame.global_values->set(length_value, music->read_number(source, "Length", 0));
}

bool on_sync_beat(const Frame& frame)
{
    // With 16 characters over 8000 ms, position 1250 gives 1250 / 8000 x 16 = 2.5, so the third
    // character decides. An empty track never matches.
    return pattern_character(frame.global_strings->get(track_string), frame.global_values->get(position_value),
                             frame.global_values->get(length_value)) == "X";
}
