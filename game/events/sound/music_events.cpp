// The room's music: one music emitter per track of the music list, fading in to the track's full
// volume and out when its track leaves the list. A new music group waits until every emitter of
// the old one has faded out and gone; a one-shot song silences the group music while it plays.
// Decoration objects follow the rhythm patterns of the sync source track.
#include <iostream>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/music_sync.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

// A track's volume moves by this much a tick as it fades in or out; a one-shot song pushes the
// group music down twice as fast.
constexpr float music_fade_step = 0.5f;
constexpr float song_duck_step = 1.0f;

// A track's volume moved towards the target by the step, in single precision like every fade.
float approached_volume(const FrameObject* emitter, float step, float target)
{
    return approach_value(static_cast<float>(value_of(emitter, MusicEmitter_156::volume)), step, target);
}

// The emitter's track is still in the music list.
bool listed(const INI& list, const FrameObject* emitter)
{
    return list.key_exists(list.current_group, string_of(emitter, MusicEmitter_156::track));
}

// A track starts once its delay is exactly 0; one still waiting a whole tick or more is delayed.
// A delay between (a fraction, or below 0) is neither until the emitter chain makes it 0.
bool started(const FrameObject* emitter)
{
    return value_of(emitter, MusicEmitter_156::delay) == 0;
}

bool delayed(const FrameObject* emitter)
{
    return value_of(emitter, MusicEmitter_156::delay) >= 1;
}

}  // namespace

std::string music_track_path(const std::string& world, const std::string& file)
{
    return world_data_path(world, "Music", file, ".ogg").value_or("");
}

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
    auto started_emitters = [&] { return kept(emitters(), started); };

    if (emitters().empty() && !playing_matches()) {
        set_string(variables, FrameVariables_57::music_group, wanted());
        std::cout << "New Music Group: " << wanted() << std::endl;
    }
    if (playing_matches() && !song_plays()) {
        run_event_loop(FastLoop::create_music_emitter, list->current_key_count(), [this] { loop_create_music_emitter(); });
        if (leaving_group())
            return;
    }
    if (playing_matches() && !started_emitters().empty() && !song_plays()) {
        run_event_foreach(loop_fade_in_music_emitter, started_emitters());
        if (leaving_group())
            return;
    }
    if (playing_matches()) {
        run_event_foreach(loop_fade_out_music_emitter, emitters());
        if (leaving_group())
            return;
    }
    if (!playing_matches() && !song_plays())
        for (FrameObject* emitter : started_emitters())
            set_value(emitter, MusicEmitter_156::volume, approached_volume(emitter, music_fade_step, 0.0f));
    if (song_plays())
        for (FrameObject* emitter : emitters())
            set_value(emitter, MusicEmitter_156::volume,
                      round_half_away(approached_volume(emitter, song_duck_step, 0.0f)));
    for (FrameObject* emitter : started_emitters())
        if (value_of(emitter, MusicEmitter_156::volume) == 0)
            set_value(emitter, MusicEmitter_156::stop_request, 1);
    if (song_plays())
        for (FrameObject* emitter : kept(emitters(), delayed))
            set_value(emitter, MusicEmitter_156::stop_request, 1);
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
    if (!with_string(type_instances<MusicEmitter_156>(*this), MusicEmitter_156::track, track).empty())
        global_values->set(GlobalValue::script_success, 0);
    if (global_values->get(GlobalValue::script_success) != 1)
        return true;
    set_string(create_instance<MusicEmitter_156>(*this, 0, 0, 2), MusicEmitter_156::track, track);
    music->set_group(track);
    if (music->current_key_exists("Link 0")) {
        const int link = randrange(music->current_key_count());
        music->set_group(music->read_current_string("Link " + int_to_string(link), ""));
    }
    auto fresh = [this] {
        return kept(type_instances<MusicEmitter_156>(*this),
                    [](FrameObject* e) { return value_of(e, MusicEmitter_156::definition_read) == 0; });
    };
    if (music->read_current_number("Sync", 0) == 1)
        for (FrameObject* emitter : fresh()) {
            set_value(emitter, MusicEmitter_156::sync_first_channel,
                      value_of(emitter, MusicEmitter_156::first_channel));
            set_value(emitter, MusicEmitter_156::sync_last_channel, value_of(emitter, MusicEmitter_156::last_channel));
        }
    const std::string file =
        music_track_path(global_strings->get(GlobalString::world_folder), music->read_current_string("File", ""));
    for (FrameObject* emitter : fresh()) {
        set_string(emitter, MusicEmitter_156::sound, file);
        set_value(emitter, MusicEmitter_156::volume, music->read_current_number("Start Volume", 0));
        set_value(emitter, MusicEmitter_156::delay, music->read_current_number("Delay", 0));
        set_value(emitter, MusicEmitter_156::full_volume, music->read_current_number("Full Volume", 100));
        set_value(emitter, MusicEmitter_156::definition_read, 1);
    }
    return true;
}

bool Frame3::foreach_fade_in_music_emitter(FrameObject* emitter)
{
    auto* list = first_instance<MusicList_157>(*this);
    if (list && group_is_on(group_running_game) && listed(*list, emitter))
        set_value(emitter, MusicEmitter_156::volume,
                  approached_volume(emitter, music_fade_step,
                                    static_cast<float>(value_of(emitter, MusicEmitter_156::full_volume))));
    return true;
}

// A track that left the list fades out; one still waiting for its delay stops at once.
bool Frame3::foreach_fade_out_music_emitter(FrameObject* emitter)
{
    auto* list = first_instance<MusicList_157>(*this);
    if (!list || !group_is_on(group_running_game) || listed(*list, emitter))
        return true;
    set_value(emitter, MusicEmitter_156::volume, approached_volume(emitter, music_fade_step, 0.0f));
    if (delayed(emitter))
        set_value(emitter, MusicEmitter_156::stop_request, 1);
    return true;
}

// The decoration's output X follows the beat of its pattern in the sync source track: on a beat
// it moves towards the sync amount C, between beats it decays towards 0, keeping the inertia B
// percent of its old value either way.
bool Frame3::foreach_object_music_sync(FrameObject* decoration)
{
    if (!first_instance<MusicIni_19>(*this) || !group_is_on(group_in_room_play))
        return true;
    global_values->set(GlobalValue::script_success, 1);
    read_sync_track(*this, string_of(decoration, Object_62::sync_track));
    const double inertia = value_of(decoration, Object_62::sync_inertia);
    const double output = value_of(decoration, Object_62::sync_output);
    if (on_sync_beat(*this)) {
        global_values->set(GlobalValue::script_success, 0);
        set_value(decoration, Object_62::sync_output,
                  (100 - inertia) / 100 * value_of(decoration, Object_62::sync_amount) + inertia / 100 * output);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        set_value(decoration, Object_62::sync_output, inertia / 100 * output);
    return true;
}
