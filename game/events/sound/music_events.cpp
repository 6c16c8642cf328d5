// The room's music: one music emitter per track of the music list, fading in to the track's full
// volume and out when its track leaves the list. A new music group waits until every emitter of
// the old one has faded out and gone; a one-shot song silences the group music while it plays.
// Decoration objects follow the rhythm patterns of the sync source track.
#include <cmath>
#include <iostream>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

bool delayed(const FrameObject* emitter)
{
    return value_of(emitter, value_K) >= 1;
}

}  // namespace

void Frame3::music_events()
{
    auto* list = first_instance<MusicList_157>(*this);
    FrameObject* variables = first_instance<FrameVariables_57>(*this);
    if (!list || !variables)
        return;
    auto wanted = [&] { return list->read_string("General", "Music Group", ""); };
    auto playing_matches = [&] { return wanted() == string_of(variables, FrameVariables_57::music_group); };
    auto emitters = [this] { return type_instances<MusicEmitter_156>(*this); };
    auto song_plays = [this] { return !type_instances<OneshotSongEmitter_158>(*this).empty(); };
    auto started = [&] { return kept(emitters(), [](FrameObject* e) { return value_of(e, value_K) == 0; }); };

    if (emitters().empty() && !playing_matches()) {
        set_string(variables, FrameVariables_57::music_group, wanted());
        std::cout << "New Music Group: " << wanted() << std::endl;
    }
    if (playing_matches() && !song_plays()) {
        run_event_loop(FastLoop::create_music_emitter, list->current_key_count(), [this] { loop_create_music_emitter(); });
        if (leaving_group())
            return;
    }
    if (playing_matches() && !started().empty() && !song_plays()) {
        run_event_foreach(loop_fade_in_music_emitter, started());
        if (leaving_group())
            return;
    }
    if (playing_matches()) {
        run_event_foreach(loop_fade_out_music_emitter, emitters());
        if (leaving_group())
            return;
    }
    if (!playing_matches() && !song_plays())
        for (FrameObject* emitter : started())
            set_value(emitter, value_B, approach_value(static_cast<float>(value_of(emitter, value_B)), 0.5f, 0.0f));
    if (song_plays())
        for (FrameObject* emitter : emitters())
            set_value(emitter, value_B,
                      round_half_away(approach_value(static_cast<float>(value_of(emitter, value_B)), 1.0f, 0.0f)));
    for (FrameObject* emitter : started())
        if (value_of(emitter, value_B) == 0)
            set_value(emitter, value_I, 1);
    if (song_plays())
        for (FrameObject* emitter : kept(emitters(), delayed))
            set_value(emitter, value_I, 1);
}

// The listed track at the loop's index gets an emitter unless it has one: its definition (or one
// of its linked variants, chosen at random) gives the file, the start volume, the delay, the full
// volume and whether it starts in step with the music playing.
bool Frame3::loop_create_music_emitter()
{
    auto* list = first_instance<MusicList_157>(*this);
    auto* music = first_instance<MusicIni_19>(*this);
    if (!list || !music || !group_is_on(group_running_game))
        return true;
    global_values->set(GlobalValue::script_success, 1);
    const std::string track = list->current_key_name_at(loop_position(FastLoop::create_music_emitter));
    if (!with_string(type_instances<MusicEmitter_156>(*this), 4, track).empty())
        global_values->set(GlobalValue::script_success, 0);
    if (global_values->get(GlobalValue::script_success) != 1)
        return true;
    set_string(create_instance<MusicEmitter_156>(*this, 0, 0, 2), 4, track);
    music->set_group(track);
    if (music->current_key_exists("Link 0")) {
        const int link = randrange(music->current_key_count());
        music->set_group(music->read_current_string("Link " + int_to_string(link), ""));
    }
    auto fresh = [this] {
        return kept(type_instances<MusicEmitter_156>(*this), [](FrameObject* e) { return value_of(e, value_Z) == 0; });
    };
    if (music->read_current_number("Sync", 0) == 1)
        for (FrameObject* emitter : fresh()) {
            set_value(emitter, value_S, value_of(emitter, value_E));
            set_value(emitter, value_T, value_of(emitter, value_F));
        }
    // A file name that would leave the music folder plays nothing.
    const auto file = world_data_path(global_strings->get(GlobalString::world_folder), "Music",
                                      music->read_current_string("File", ""), ".ogg");
    for (FrameObject* emitter : fresh()) {
        set_string(emitter, 0, file.value_or(""));
        set_value(emitter, value_B, music->read_current_number("Start Volume", 0));
        set_value(emitter, value_K, music->read_current_number("Delay", 0));
        set_value(emitter, value_Y, music->read_current_number("Full Volume", 100));
        set_value(emitter, value_Z, 1);
    }
    return true;
}

bool Frame3::foreach_fade_in_music_emitter(FrameObject* emitter)
{
    auto* list = first_instance<MusicList_157>(*this);
    if (list && group_is_on(group_running_game) && list->key_exists(list->current_group, string_of(emitter, 4)))
        set_value(emitter, value_B,
                  approach_value(static_cast<float>(value_of(emitter, value_B)), 0.5f,
                                 static_cast<float>(value_of(emitter, value_Y))));
    return true;
}

// A track that left the list fades out; one still waiting for its delay stops at once.
bool Frame3::foreach_fade_out_music_emitter(FrameObject* emitter)
{
    auto* list = first_instance<MusicList_157>(*this);
    if (!list || !group_is_on(group_running_game) || list->key_exists(list->current_group, string_of(emitter, 4)))
        return true;
    set_value(emitter, value_B, approach_value(static_cast<float>(value_of(emitter, value_B)), 0.5f, 0.0f));
    if (delayed(emitter))
        set_value(emitter, value_I, 1);
    return true;
}

// The decoration's output X follows the beat of its pattern in the sync source track: on a beat
// it moves towards the sync amount C, between beats it decays towards 0, keeping the inertia B
// percent of its old value either way. The pattern's characters spread evenly over the track's
// length; an "X" is a beat.
bool Frame3::foreach_object_music_sync(FrameObject* decoration)
{
    auto* music = first_instance<MusicIni_19>(*this);
    if (!music || !group_is_on(group_in_room_play))
        return true;
    global_values->set(GlobalValue::script_success, 1);
    const std::string source = string_of(music, 0);
    SelectionList sources = with_string(type_instances<MusicEmitter_156>(*this), 4, source);
    if (!sources.empty()) {
        global_strings->set(GlobalString::scratch_text, music->read_string(source, string_of(decoration, 4), ""));
        SoundChannel* channel = emitter_channel(media, value_of(sources.front(), value_G));
        global_values->set(GlobalValue::scratch_a, channel ? channel->position_ms() : 0.0);
        global_values->set(GlobalValue::scratch_b, music->read_number(source, "Length", 0));
    }
    const std::string pattern = global_strings->get(GlobalString::scratch_text);
    const double length = global_values->get(GlobalValue::scratch_b);
    const double place =
        length == 0 ? 0 : std::floor(global_values->get(GlobalValue::scratch_a) / length * pattern.size());
    const double inertia = value_of(decoration, value_B);
    const double output = value_of(decoration, value_X);
    if (place >= 0 && place < pattern.size() && pattern[static_cast<std::size_t>(place)] == 'X') {
        global_values->set(GlobalValue::script_success, 0);
        set_value(decoration, value_X, (100 - inertia) / 100 * value_of(decoration, value_C) + inertia / 100 * output);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_value(decoration, value_X, inertia / 100 * output);
    return true;
}
