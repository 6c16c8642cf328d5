/*
 * Files sounds under names and starts them on channels. Registration picks a streamed or an
 * in-memory entry by file size; playing hands that entry, or a temporary one made from a path, to
 * a channel. The master volume is held by the OpenAL listener, not by a member.
 */
#include "engine/audio/media.h"

#include <AL/al.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/audio/audio_helpers.h"
#include "engine/audio/sound_decoder.h"
#include "engine/core/paths.h"

std::string sounds_path = "./sounds/";

void set_sounds_path(const std::string& path)
{
    std::cout << "Set sounds path: " << path << std::endl;
    sounds_path = path + "/";
}

Media::Media(AudioOutput output, StreamDriver driver)
{
    open_audio(output, driver);
}

void Media::register_sound_file(const std::string& name, const std::string& path)
{
    std::string converted = convert_path(path);
    std::unique_ptr<SoundData>& entry = sound_bank[name];
    entry.reset();  // the old entry goes first: its sounds close before the file is read again
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing. A file of exactly the
    // limit still goes into memory.
    auto size = std::filesystem::file_size(converted, error);
    // A file whose size cannot be read is tried in memory, so that it is reported now.
    if (!error && size > static_cast<std::uintmax_t>(TarnokAudio::in_memory_sound_limit)) {
        entry = std::make_unique<SoundFile>(converted);
        TarnokAudio::prepare_decoder(converted, TarnokAudio::SoundUse::streamed);
    } else {
        entry = std::make_unique<SoundMemory>(converted);
    }
}

SoundChannel* Media::channel(int index)
{
    if (index < 0 || index >= sound_channel_count)
        return nullptr;
    return &sound_channels[index];
}

void Media::play_on_channel(SoundData* data, int index, int loops)
{
    if (!data)
        return;
    // Only -1 searches; other negative numbers reach channel(), which gives null, so nothing
    // plays.
    if (index == -1) {
        for (SoundChannel& candidate : sound_channels) {
            if (candidate.is_free()) {
                candidate.play(data, loops);
                return;
            }
        }
        return;
    }
    if (SoundChannel* chosen = channel(index))
        chosen->play(data, loops);
}

void Media::play_file(const std::string& path, int index, int loops)
{
    // This entry ends with the call, so the channel must not hold on to the pointer after play
    // returns.
    SoundFile file(convert_path(path));
    play_on_channel(&file, index, loops);
}

void Media::take_verdicts()
{
    for (SoundChannel& each : sound_channels)
        each.take_verdict();
    TarnokAudio::report_arrived_ogg_refusals();
}

void Media::stop_all_channels()
{
    for (SoundChannel& each : sound_channels)
        each.stop();
}

double Media::channel_position_ms(unsigned index) const
{
    // The index is unsigned, so a negative number passed in turns into a huge one and yields 0.
    return index < sound_channels.size() ? sound_channels[index].position_ms() : 0.0;
}

double Media::get_master_volume() const
{
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return static_cast<double>(gain) * 100.0;
}

void Media::set_master_volume(double volume)
{
    // Clamped on the percent scale before dividing: 50 becomes a gain of 0.5.
    alListenerf(AL_GAIN, static_cast<float>(clamp_volume(volume) / 100.0));
}
