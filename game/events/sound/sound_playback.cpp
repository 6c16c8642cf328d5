// Starting, synchronising and stopping the emitters' sounds, and freeing tracked emitters whose
// channel has gone quiet. A starting sound with a sync range starts silent, jumps to the playing
// position of the oldest other sound of that range and then gets its mixed volume back, so that
// layered tracks stay in step.
#include <algorithm>
#include <iostream>

#include "engine/data/ini_values.h"
#include "engine/objects/instance_ref.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

bool Frame3::foreach_play_sound(FrameObject* emitter)
{
    SoundSystem sound = sound_system(*this);
    if (!sound || !group_is_on(group_running_game))
        return true;
    const double number = value_of(emitter, SoundEmitter::channel);
    SoundChannel* channel = emitter_channel(media, number);
    const int index = saturate_to_int(number - 1);
    const int loops = saturate_to_int(value_of(emitter, SoundEmitter::loop_count));
    const bool follows = value_of(emitter, SoundEmitter::sync_first_channel) >= 1;
    if (follows) {
        if (channel)
            channel->set_volume(0);
        close_range(emitter, SoundEmitter::sync_first_channel, SoundEmitter::sync_last_channel);
    }
    const double source = value_of(emitter, SoundEmitter::source);
    if (source == 0 && channel) {
        // A name the bank does not hold plays nothing (and adds no entry): the channel stays quiet.
        auto entry = media->sound_bank.find(string_of(emitter, SoundEmitter::sound));
        if (entry != media->sound_bank.end() && entry->second)
            media->play_on_channel(entry->second.get(), index, loops);
        else
            channel->stop();
    }
    if (source == 1) {
        // An empty path names no file (a music file refused as leading outside the world): the
        // channel stays quiet.
        const std::string path = string_of(emitter, SoundEmitter::sound);
        if (path.empty()) {
            if (channel)
                channel->stop();
        } else {
            if (channel)
                media->play_file(path, index, loops);
            std::cout << "Play External on " << number_to_string(number) << " with emitter "
                      << make_instance_ref(emitter).to_string() << " type "
                      << string_of(emitter, SoundEmitter::kind) << std::endl;
        }
    }
    if (!follows)
        return true;

    sound.set_variable(SoundVariables::sync_lowest_serial, sound_serial_ceiling);
    sound.set_variable(SoundVariables::sync_channel, 0);
    sound.set_variable(SoundVariables::sync_candidate, value_of(emitter, SoundEmitter::sync_first_channel));
    sound.set_variable(SoundVariables::sync_own_channel, number);
    const double count =
        value_of(emitter, SoundEmitter::sync_last_channel) - value_of(emitter, SoundEmitter::sync_first_channel) + 1;
    run_fast_loop(FastLoop::sync_sound, saturate_to_int(count), [this] { loop_sync_sound(); });
    if (!group_is_on(group_running_game))
        return true;
    const double followed = sound.variable(SoundVariables::sync_channel);
    if (followed >= 1) {
        auto position = [&] {
            SoundChannel* other = emitter_channel(media, followed);
            return other ? other->position_ms() : 0.0;
        };
        if (channel)
            channel->set_position_ms(position());
        std::cout << "Synchronizing " << number_to_string(number) << " to " << number_to_string(followed)
                  << "(Position: " << number_to_string(position()) << ")" << std::endl;
    }
    const double volume = curved_volume(sound.row(number, row_mixed_volume), sound.variable(SoundVariables::volume_curve));
    if (channel)
        channel->set_volume(volume);
    std::cout << "Restore volume " << number_to_string(volume) << std::endl;
    return true;
}

// One channel of the sync range: a playing channel other than the starting sound's own, with a
// serial lower than any seen so far, becomes the one to follow.
bool Frame3::loop_sync_sound()
{
    SoundSystem sound = sound_system(*this);
    if (!sound || !group_is_on(group_running_game))
        return true;
    const double candidate = sound.variable(SoundVariables::sync_candidate);
    if (candidate != sound.variable(SoundVariables::sync_own_channel) && channel_playing(media, candidate) &&
        sound.variable(SoundVariables::sync_lowest_serial) > sound.row(candidate, row_serial)) {
        sound.set_variable(SoundVariables::sync_lowest_serial, sound.row(candidate, row_serial));
        sound.set_variable(SoundVariables::sync_channel, candidate);
    }
    sound.set_variable(SoundVariables::sync_candidate, candidate + 1);
    return true;
}

bool Frame3::foreach_stop_sound(FrameObject* emitter)
{
    if (group_is_on(group_running_game))
        if (SoundChannel* channel = emitter_channel(media, value_of(emitter, SoundEmitter::channel)))
            channel->stop();
    return true;
}

bool Frame3::foreach_free_continuous_emitter(FrameObject* emitter)
{
    if (group_is_on(group_running_game) && !channel_playing(media, value_of(emitter, SoundEmitter::channel)))
        emitter->destroy();
    return true;
}

// Ends the orb flight's looping sound and plays the release sound in its place.
bool Frame3::loop_stop_flight_sounds()
{
    if (!group_is_on(group_orb_flight))
        return true;
    SelectionList flights = with_string(type_instances<SFXEmitter_153>(*this), SFXEmitter_153::sound, "Orb Flight Loop");
    if (flights.empty())
        return true;
    for (FrameObject* flight : flights)
        set_value(flight, SoundEmitter::stop_request, 1);
    request_sound(*this, "Orb Release", 2);
    return true;
}
