// RIFF WAVE files with 16-bit samples, read by a walk over their chunks. Every size in the header
// is checked against the file before it is used: a data chunk that claims more than the file holds
// is cut to the whole frames there, any other such chunk refuses the file.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

class WavDecoder final : public SoundDecoder {
public:
    // A file that is not understood writes one line naming the fault and the path to standard
    // error (once per file) and leaves the decoder invalid; a file cut short before frames that its
    // data chunk claims writes one line with the seconds that play (once per file) and stays valid.
    explicit WavDecoder(const std::string& path);

    bool is_valid() const override { return data_offset > 0; }
    // Whole frames only: the bytes of a partial last frame are never delivered.
    int read(std::int16_t* destination, int count) override;
    // Rounded down to a frame; a time past the end leaves nothing to read.
    bool seek(double seconds) override;

private:
    // Reads the fields of a "fmt " chunk; false (after the message) when they are refused.
    bool read_format(const std::string& path);

    std::ifstream wav_stream;
    std::int64_t file_size = 0;
    bool has_format = false;
    int bits_per_sample = 0;
    int block_align = 0;
    std::int64_t data_offset = 0;  // file position of the first sample; 0 until "data" is found
    std::int64_t data_size = 0;
    std::int64_t bytes_left = 0;
};

}  // namespace TarnokAudio
