// Entries of the sound bank. An entry only describes a sound; every play makes a new playing
// object from it: small files are decoded once into memory and shared, large ones are streamed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/sound_base.h"
#include "engine/audio/sound_sample.h"

class SoundData {
public:
    virtual ~SoundData() = default;
    // A new playing object, owned by the caller.
    virtual std::unique_ptr<TarnokAudio::SoundBase> make_sound() = 0;
};

// A file streamed from disk: every sound opens its own decoder.
class SoundFile final : public SoundData {
public:
    explicit SoundFile(std::string path) : sound_path(std::move(path)) {}
    std::unique_ptr<TarnokAudio::SoundBase> make_sound() override;

    std::string sound_path;  // already converted
};

// A file decoded into memory when the entry is made; its sounds share the one buffer. Destroying
// the entry closes the sounds still made from it.
class SoundMemory final : public SoundData {
public:
    explicit SoundMemory(const std::string& path) : sample(path) {}
    std::unique_ptr<TarnokAudio::SoundBase> make_sound() override;

    SoundSample sample;
};

// Sound name to entry, as the world's sound lists name them. An entry may be empty (an unknown
// name read by the event code); playing it plays nothing.
using SoundBank = std::map<std::string, std::unique_ptr<SoundData>>;
