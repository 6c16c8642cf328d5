#include "game/events/sound/music_pattern.h"

#include <cmath>

#include "engine/audio/media.h"
#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

constexpr int pattern_global = 6, position_global = 6, length_global = 7;

}  // namespace

std::string pattern_character(const std::string& pattern, double position_ms, double length_ms)
{
    const double slice = std::floor(position_ms / length_ms * static_cast<double>(pattern.size()));
    return safe_substring(pattern, std::isfinite(slice) ? saturate_to_int(slice) : 0, 1);
}

namespace {

SelectionList sync_source_emitters(Frame3& frame, const FrameObject* music)
{
    const std::string source = string_of(music, MusicIni_19::sync_source);
    return with_string(type_instances<MusicEmitter_156>(frame), MusicEmitter_156::track, source);
}

}  // namespace

bool sync_source_playing(Frame3& frame)
{
    auto* music = first_instance<MusicIni_19>(frame);
    return music && !sync_source_emitters(frame, music).empty();
}

bool read_sync_source(Frame3& frame, const std::string& pattern_key)
{
    auto* music = first_instance<MusicIni_19>(frame);
    if (!music)
        return false;
    const SelectionList emitters = sync_source_emitters(frame, music);
    if (emitters.empty())
        return false;
    const std::string source = string_of(music, MusicIni_19::sync_source);
    frame.global_strings->set(pattern_global, music->read_string(source, pattern_key, ""));
    const double channel = std::trunc(value_of(emitters.front(), MusicEmitter_156::channel) - 1);
    const bool exists = frame.media && channel >= 0 && channel < sound_channel_count;
    frame.global_values->set(position_global,
                             exists ? frame.media->channel_position_ms(static_cast<unsigned>(channel)) : 0.0);
    frame.global_values->set(length_global, music->read_number(source, "Length", 0));
    return true;
}

bool on_sync_beat(const Frame3& frame)
{
    return pattern_character(frame.global_strings->get(pattern_global), frame.global_values->get(position_global),
                             frame.global_values->get(length_global)) == "X";
}
