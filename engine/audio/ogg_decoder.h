// Ogg Vorbis files, decoded through vorbisfile. Every header that vorbisfile reads reaches
// libvorbis through the setup check (libvorbis_calls.cpp), so a file with a setup that libvorbis
// would take but could not decode does not open, wherever in the file vorbisfile finds it.
#pragma once

#include <vorbis/vorbisfile.h>

#include <string>

#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

class OggDecoder final : public SoundDecoder {
public:
    explicit OggDecoder(const std::string& path);
    ~OggDecoder() override;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool is_valid() const override { return ogg_info != nullptr; }
    // Fills the request unless the stream ends or reports a hole or an error first.
    int read(std::int16_t* destination, int count) override;
    // A failed seek prints "Seek failed"; reading goes on from wherever vorbisfile stands.
    void seek(double seconds) override;

private:
    OggVorbis_File ogg_file{};
    vorbis_info* ogg_info = nullptr;  // null when the file could not be opened or understood
    int ogg_bitstream = 0;
};

}  // namespace TarnokAudio
