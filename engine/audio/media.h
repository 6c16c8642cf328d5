// The game's sound manager: the sound bank and the 32 channels. The game manager makes it at
// start-up (which opens the audio device) and lends it to every frame.
#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_channel.h"
#include "engine/audio/sound_data.h"
#include "engine/audio/sound_decoder.h"

constexpr int sound_channel_count = 32;

class Media {
public:
    // Channels at volume 100, frequency 0 and pan 0, then the audio device is opened.
    explicit Media(AudioOutput output = AudioOutput::default_device, StreamDriver driver = StreamDriver::thread);

    // Registers or replaces a bank entry. A replaced in-memory entry closes its sounds. An Ogg file
    // to be streamed has its check started now, to be ready by its first play.
    void register_sound_file(const std::string& name, const std::string& path);
    // Index -1 takes the first free channel (nothing plays when none is free); 0-31 that channel;
    // anything else, or an empty entry, plays nothing.
    void play_on_channel(SoundData* data, int channel, int loops);
    // Streams any file, whatever its size, without a bank entry.
    void play_file(const std::string& path, int channel, int loops);
    void stop_all_channels();
    // 0 for an index past the channels or a channel without a live sound.
    double channel_position_ms(unsigned channel) const;

    // The listener's gain, as 0-100; it scales every source.
    double get_master_volume() const;
    void set_master_volume(double volume);

    // The channel, or null for an index outside 0-31.
    SoundChannel* channel(int index);

    // Once a tick: the sounds that wait for the verdict of their Ogg file's check take the verdicts
    // that came (one that passed starts, one that was refused stops), and the files refused since
    // the last tick are named, whether or not a sound of theirs is touched again.
    void take_verdicts();

    SoundBank sound_bank;
    std::array<SoundChannel, sound_channel_count> sound_channels;
};

// The sound event code calls it once before its first play; there is nothing to prepare.
inline void media_warm_up(Media&) {}

// The folder of the sounds, "./sounds/" at start. The game reaches its sounds through the bank
// alone: nothing calls set_sounds_path and nothing reads the folder.
extern std::string sounds_path;
// Prints "Set sounds path: PATH" and keeps the path with a "/" behind it.
void set_sounds_path(const std::string& path);
