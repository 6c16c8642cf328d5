// Music, sound and ambiance functions. They only set data: the music list that the music groups
// follow, the one-shot song emitter that the sound groups play, and the volume and fade step of
// the two scripted faders, which the game frame moves every tick.
#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int music_ini_type = MusicIni_19::type_id;
constexpr int music_list_type = MusicList_157::type_id;
constexpr int oneshot_song_emitter_type = OneshotSongEmitter_158::type_id;
constexpr int scripted_sfx_fade_type = ScriptedSFXFade_167::type_id;
constexpr int scripted_ambiance_fade_type = ScriptedAmbianceFade_203::type_id;


INI* music_list(Frame& frame)
{
    return static_cast<INI*>(frame.instance_of_type(music_list_type));
}

// Both scripted faders keep their step in the same value. A volume set by a script stops the fade;
// the game frame brings it into 0 to 100 next tick.
static_assert(ScriptedSFXFade_167::fade_step == ScriptedAmbianceFade_203::fade_step);
void set_fader_volume(Frame& frame, int fader_type, int volume)
{
    for (FrameObject* fader : frame.instances_of(fader_type)) {
        fader->values->set(ScriptedAmbianceFade_203::fade_step, 0);
        fader->values->set(VolumeModifier::volume_percent, volume);
    }
}

void set_fader_step(Frame& frame, int fader_type, double step)
{
    for (FrameObject* fader : frame.instances_of(fader_type))
        fader->values->set(ScriptedAmbianceFade_203::fade_step, step);
}

}  // namespace

// A listed track is a key of the list's current group with the value 1.
void Frame3::music_add(PyObject* args)
{
    if (INI* list = music_list(*this))
        list->write_number(list->current_group, script_arg_text(args, 0), 1.0);
}

void Frame3::music_delete(PyObject* args)
{
    if (INI* list = music_list(*this))
        list->delete_key(list->current_group, script_arg_text(args, 0));
}

void Frame3::music_delete_all(PyObject*)
{
    if (INI* list = music_list(*this))
        list->delete_group(list->current_group);
}

// One song at a time: False while an emitter of one exists. The track need not be defined (its
// file is then ".ogg" in the world's music folder, which does not load); a file name that would
// lead outside the world makes a song that plays nothing.
void Frame3::music_playoneshot(PyObject* args)
{
    if (!instances_of(oneshot_song_emitter_type).empty()) {
        set_script_result(script_truth(false));
        return;
    }
    auto* music = static_cast<INI*>(instance_of_type(music_ini_type));
    if (!music)
        return;
    const std::string track = script_arg_text(args, 0);
    const std::string world = global_strings->get(GlobalString::world_folder);
    const std::string file = music_track_path(world, music->read_string(track, "File", ""));
    for (FrameObject* song : add_created_instance(new OneshotSongEmitter_158(0, 0), 0)) {
        song->strings->set(OneshotSongEmitter_158::sound, file);
        song->values->set(OneshotSongEmitter_158::delay, music->read_number(track, "Delay", 0.0));
        song->values->set(OneshotSongEmitter_158::volume, music->read_number(track, "Full Volume", 100.0));
    }
    set_script_result(script_truth(true));
}

void Frame3::sound_set_volume(PyObject* args)
{
    set_fader_volume(*this, scripted_sfx_fade_type, script_arg_integer(args, 0));
}

// A step that is not a number is 0, which stops the fade.
void Frame3::sound_fade(PyObject* args)
{
    set_fader_step(*this, scripted_sfx_fade_type, script_arg_number(args, 0));
}

void Frame3::ambiance_set_volume(PyObject* args)
{
    set_fader_volume(*this, scripted_ambiance_fade_type, script_arg_integer(args, 0));
}

void Frame3::ambiance_fade(PyObject* args)
{
    set_fader_step(*this, scripted_ambiance_fade_type, script_arg_number(args, 0));
}
