#include "tests/engine/audio/sound_fixtures.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

Samples tone(int sample_rate, int channels, double seconds, double hz, double amplitude)
{
    auto frames = static_cast<std::size_t>(std::lround(sample_rate * seconds));
    Samples samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            double phase = 2.0 * M_PI * hz * (c + 1) * static_cast<double>(i) / sample_rate;
            samples[i * channels + c] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        }
    }
    return samples;
}

Samples ramp(int sample_rate, int channels, double seconds)
{
    auto frames = static_cast<std::size_t>(std::lround(sample_rate * seconds));
    Samples samples(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i * channels] = static_cast<std::int16_t>(i % 32768);
        for (int c = 1; c < channels; ++c)
            samples[i * channels + c] = static_cast<std::int16_t>(i / 32768 * 64);
    }
    return samples;
}

std::string le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string le32(std::uint32_t value)
{
    return le16(value & 0xFFFF) + le16(value >> 16);
}

std::string sample_bytes(const Samples& samples)
{
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (std::int16_t sample : samples)
        bytes += le16(static_cast<std::uint16_t>(sample));
    return bytes;
}

std::string chunk(const std::string& id, const std::string& body, std::uint32_t declared_size)
{
    return id + le32(declared_size) + body;
}

std::string chunk(const std::string& id, const std::string& body)
{
    return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

std::string fmt_body(unsigned tag, unsigned channels, std::uint32_t sample_rate, unsigned block_align,
                     unsigned bits_per_sample, const std::string& extension)
{
    return le16(tag) + le16(channels) + le32(sample_rate) + le32(sample_rate * block_align) + le16(block_align) +
           le16(bits_per_sample) + extension;
}

std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string wav_file(const Samples& samples, int channels, int sample_rate)
{
    return riff(chunk("fmt ", fmt_body(1, channels, sample_rate, channels * 2, 16)) +
                chunk("data", sample_bytes(samples)));
}

namespace {

void write_pages(ogg_stream_state& stream, std::ofstream& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

}  // namespace

void write_ogg(const std::string& path, const Samples& samples, int channels, int sample_rate)
{
    std::ofstream out(path, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sample_rate, 0.4f) != 0)
        throw std::runtime_error("vorbis encoder refused the layout");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, comment_header, code_header;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comment_header, &code_header);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comment_header);
    ogg_stream_packetin(&stream, &code_header);
    write_pages(stream, out, true);

    constexpr std::size_t part = 4096;
    std::size_t frames = samples.size() / channels;
    for (std::size_t start = 0;; start += part) {
        std::size_t count = start < frames ? std::min(part, frames - start) : 0;
        if (count > 0) {
            float** planes = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    planes[c][i] = samples[(start + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                write_pages(stream, out, false);
            }
        }
        if (count == 0)
            break;
    }
    write_pages(stream, out, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

std::string with_incomplete_codebook(std::string ogg)
{
    constexpr std::size_t fixed_header = 27;  // page header bytes before the segment table
    constexpr int setup_packet = 2;           // the third packet of the stream
    // In the setup packet: "\x05vorbis", the codebook count, the book's sync pattern, dimensions
    // and entry count; then this byte holds the ordered flag (bit 0), the sparse flag (bit 1) and
    // the first codeword length minus one (bits 2 to 6).
    constexpr std::size_t first_length_byte = 16;
    int packet = 0;
    std::size_t in_packet = 0;
    std::size_t setup_start = 0;
    for (std::size_t page = 0; page + fixed_header <= ogg.size();) {
        const auto segments = static_cast<unsigned char>(ogg[page + 26]);
        const std::size_t header = fixed_header + segments;
        std::size_t at = page + header;
        for (std::size_t s = 0; s < segments; ++s) {
            const auto size = static_cast<unsigned char>(ogg[page + fixed_header + s]);
            if (packet == setup_packet && in_packet == 0)
                setup_start = at;
            if (packet == setup_packet && in_packet <= first_length_byte && first_length_byte < in_packet + size) {
                const std::size_t target = at + (first_length_byte - in_packet);
                if (std::memcmp(&ogg[setup_start], "\x05vorbis", 7) != 0 || (ogg[target] & 0x3) != 0)
                    return {};
                ogg[target] ^= 0x4;
                std::size_t body = 0;
                for (std::size_t k = 0; k < segments; ++k)
                    body += static_cast<unsigned char>(ogg[page + fixed_header + k]);
                auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
                ogg_page whole{bytes + page, static_cast<long>(header), bytes + page + header, static_cast<long>(body)};
                ogg_page_checksum_set(&whole);
                return ogg;
            }
            at += size;
            in_packet += size;
            if (size < 255) {
                ++packet;
                in_packet = 0;
            }
        }
        page = at;
    }
    return {};
}
