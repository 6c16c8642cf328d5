#include "game/events/sound/music_sync.h"

#include "engine/data/ini_object.h"
#include "engine/objects/value_stores.h"
#include "game/events/sound/music_pattern.h"
#include "game/events/sound/sound_system.h"

namespace {

constexpr int pattern_string = 6, position_global = 6, length_global = 7;
constexpr int source_track_string = 0;  // of the music definitions: the sync source's name
constexpr int emitter_track_string = 4, emitter_channel_value = value_G;

}  // namespace

bool read_music_sync(Frame& frame, const std::string& pattern_key)
{
    auto* music = first_instance<MusicIni_19>(frame);
    if (!music)
        return false;
    const std::string source = string_of(music, source_track_string);
    const SelectionList sources = with_string(type_instances<MusicEmitter_156>(frame), emitter_track_string, source);
    if (sources.empty())
        return false;
    frame.global_strings->set(pattern_string, music->read_string(source, pattern_key, ""));
    SoundChannel* channel = emitter_channel(frame.media, value_of(sources.front(), emitter_channel_value));
    frame.global_values->set(position_global, channel ? channel->position_ms() : 0.0);
    frame.global_values->set(length_global, music->read_number(source, "Length", 0));
    return true;
}

bool music_sync_on_beat(Frame& frame)
{
    return pattern_character(frame.global_strings->get(pattern_string), frame.global_values->get(position_global),
                             frame.global_values->get(length_global)) == "X";
}
