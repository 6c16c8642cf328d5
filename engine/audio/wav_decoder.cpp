#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

namespace {

constexpr int format_body_size = 16;
constexpr int tag_integer_pcm = 1;
constexpr int tag_floating_point = 3;  // accepted, but only 16-bit data passes
constexpr std::int64_t unknown_length = 0xFFFFFFFF;

// Little-endian numbers; a failed read gives 0.
std::uint32_t read_u32_le(std::istream& in)
{
    unsigned char bytes[4] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return 0;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t read_u16_le(std::istream& in)
{
    unsigned char bytes[2] = {};
    if (!in.read(reinterpret_cast<char*>(bytes), 2))
        return 0;
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

bool refuse(const char* fault, const std::string& path)
{
    report_sound_file(std::cerr, fault, path);
    return false;
}

}  // namespace

WavDecoder::WavDecoder(const std::string& path)
{
    wav_stream.open(path, std::ios::binary);
    if (!wav_stream) {
        refuse("Invalid file: ", path);
        return;
    }
    wav_stream.seekg(0, std::ios::end);
    file_size = wav_stream.tellg();
    wav_stream.seekg(0);

    char header[12];
    if (!wav_stream.read(header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        refuse("Invalid header: ", path);
        return;
    }

    // The walk ends at the first "data" chunk; chunks behind it are never looked at. Odd sizes are
    // taken as they stand: no pad byte is skipped.
    std::int64_t found_data = 0;
    while (found_data == 0) {
        char id[4];
        if (!wav_stream.read(id, sizeof id))
            break;
        std::int64_t size = read_u32_le(wav_stream);
        std::int64_t body = wav_stream.tellg();
        if (!wav_stream) {
            refuse("Invalid chunk size: ", path);
            return;
        }
        const bool is_data = std::memcmp(id, "data", 4) == 0;
        if (body + size > file_size && !(is_data && has_format)) {
            refuse("Invalid chunk size: ", path);
            return;
        }
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= format_body_size) {
            if (!read_format(path))
                return;
            size -= format_body_size;
        } else if (is_data) {
            // Without the format the samples cannot be measured.
            if (!has_format) {
                refuse("Missing format: ", path);
                return;
            }
            // A file cut short (or a writer that never fixed up the size) keeps the whole frames
            // that are there. It is named only when frames that it claims are not there: the
            // largest size is what a writer that cannot go back to the header (one writing to a
            // pipe) leaves, no length at all.
            if (body + size > file_size) {
                const std::int64_t claimed = size;
                size = file_size - body;
                size -= size % block_align;
                if (claimed / block_align > size / block_align && claimed != unknown_length)
                    report_file_that_plays_in_part(std::cerr, "WAV", path, "cut short",
                                                   static_cast<double>(size / block_align) / sample_rate);
            }
            found_data = body;
            data_size = bytes_left = size;
        }
        wav_stream.seekg(size, std::ios::cur);
    }
    if (found_data > 0) {
        total_samples = static_cast<int>(data_size / (bits_per_sample / 8));
        wav_stream.clear();
        wav_stream.seekg(found_data);
        data_offset = found_data;
    }
}

bool WavDecoder::read_format(const std::string& path)
{
    int tag = read_u16_le(wav_stream);
    if (tag != tag_integer_pcm && tag != tag_floating_point)
        return refuse("Invalid type: ", path);
    int format_channels = read_u16_le(wav_stream);
    std::uint32_t format_rate = read_u32_le(wav_stream);
    read_u32_le(wav_stream);  // byte rate
    block_align = read_u16_le(wav_stream);
    if (block_align == 0)
        return refuse("Invalid blockalign: ", path);
    bits_per_sample = read_u16_le(wav_stream);
    if (bits_per_sample != 16)
        return refuse("Invalid sample size: ", path);
    if (!is_supported_layout(format_channels, format_rate))
        return refuse("Invalid channel count or sample rate: ", path);
    channels = format_channels;
    sample_rate = static_cast<int>(format_rate);
    has_format = true;
    return true;
}

int WavDecoder::read(std::int16_t* destination, int count)
{
    if (!is_valid() || !destination || count <= 0 || bytes_left <= 0)
        return 0;
    std::int64_t bytes = static_cast<std::int64_t>(count) * (bits_per_sample / 8);
    if (bytes_left < bytes)
        bytes = bytes_left;
    bytes -= bytes % block_align;
    wav_stream.read(reinterpret_cast<char*>(destination), bytes);
    std::int64_t got = wav_stream.gcount();
    got -= got % block_align;
    bytes_left -= got;
    return static_cast<int>(got / (bits_per_sample / 8));
}

bool WavDecoder::seek(double seconds)
{
    if (!is_valid())
        return false;
    wav_stream.clear();
    double wanted = std::trunc(sample_rate * seconds * (bits_per_sample / 8) * channels);
    // Before the start (or NaN) is the start; past the end leaves nothing to read.
    std::int64_t offset = wanted > 0 ? static_cast<std::int64_t>(std::min<double>(wanted, data_size)) : 0;
    offset -= offset % block_align;
    wav_stream.seekg(data_offset + offset);
    if (!wav_stream.good())
        return false;
    bytes_left = data_size - offset;
    return true;
}

}  // namespace TarnokAudio
