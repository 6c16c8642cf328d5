// What the game's sound events have played, read back from the audio layer: the bank entry that
// each channel's sound was made from, in the order in which the emitter chain gave out the
// channels (the serial it wrote into each channel's row of the sound system's array). With sound
// definitions that each play a file of their own (give_sounds_their_own_files), a bank entry names
// the definition that an event asked for. With the audio device paused (pause_audio_device), a
// sound that started keeps playing until the game stops it or its channel is taken.
#pragma once

#include <algorithm>
#include <array>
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

    // The sounds that started since the last call (or since the start), oldest first. A channel
    // has started a sound when it plays another sound object, or got another serial, than at the
    // last call (serials need not rise past the rows read before: a row never written reads 0,
    // which is also the serial of the first sound that the chain gives a channel).
    std::vector<std::string> new_sounds(Frame& frame)
    {
        std::vector<std::pair<double, std::string>> started;
        SoundSystem sound = sound_system(frame);
        if (!sound || !frame.media)
            return {};
        for (int number = 1; number <= sound_channel_count; ++number) {
            const SoundChannel& channel = *frame.media->channel(number - 1);
            const std::string name = bank_name(*frame.media, channel);
            const Played now{name.empty() ? nullptr : channel.sound.get(), sound.row(number, row_serial)};
            if (now.sound && now != last_played_[number - 1] &&
                std::find(listened_.begin(), listened_.end(), name) != listened_.end())
                started.emplace_back(now.serial, name);
            last_played_[number - 1] = now;
        }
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
    struct Played {
        const void* sound = nullptr;
        double serial = -1;
        bool operator!=(const Played& other) const { return sound != other.sound || serial != other.serial; }
    };
    std::vector<std::string> listened_;
    std::array<Played, sound_channel_count> last_played_{};
};
