// What the game's sound events have played, read back from the audio layer: the bank entry that
// each channel's sound was made from, in the order in which the emitter chain gave out the
// channels (the serial it wrote into each channel's row of the sound system's array). With sound
// definitions that each play a file of their own (give_sounds_their_own_files), a bank entry names
// the definition that an event asked for. With the audio device paused (pause_audio_device), a
// sound that started keeps playing until the game stops it or its channel is taken.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/media.h"
#include "engine/audio/sound.h"
#include "game/events/sound/sound_system.h"

class HeardSounds {
public:
    // Only these bank entries count: the channels of music and ambiance play others.
    explicit HeardSounds(std::vector<std::string> listened) : listened_(std::move(listened)) {}

    // The sounds that started since the last call (or since the start), oldest first.
    std::vector<std::string> new_sounds(Frame& frame)
    {
        std::vector<std::pair<double, std::string>> started;
        SoundSystem sound = sound_system(frame);
        if (!sound || !frame.media)
            return {};
        double newest = last_serial_;
        for (int number = 1; number <= sound_channel_count; ++number) {
            const double serial = sound.row(number, row_serial);
            const std::string name = bank_name(*frame.media, *frame.media->channel(number - 1));
            if (serial > last_serial_ && std::find(listened_.begin(), listened_.end(), name) != listened_.end())
                started.emplace_back(serial, name);
            newest = std::max(newest, serial);
        }
        last_serial_ = newest;
        std::sort(started.begin(), started.end());
        std::vector<std::string> names;
        for (auto& [serial, name] : started)
            names.push_back(std::move(name));
        return names;
    }

    // The bank entry whose sound the channel plays; empty when it plays none of the bank's
    // in-memory sounds.
    static std::string bank_name(Media& media, const SoundChannel& channel)
    {
        const auto* playing = dynamic_cast<const TarnokAudio::Sound*>(channel.sound.get());
        if (!playing || !channel.is_live() || channel.is_free())
            return {};
        for (const auto& [name, entry] : media.sound_bank)
            if (const auto* memory = dynamic_cast<const SoundMemory*>(entry.get());
                memory && &memory->sample == playing->sample)
                return name;
        return {};
    }

private:
    std::vector<std::string> listened_;
    double last_serial_ = -1;
};
