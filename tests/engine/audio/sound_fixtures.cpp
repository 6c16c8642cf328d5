/*
 * Makes test sounds as bytes in memory: raw samples, WAV files put together chunk by chunk, and
 * Ogg Vorbis files from the real encoder, which further functions cut, garble or rewrite. Changes
 * to pages rest on a walk over the segment tables that finds where each page starts; a change
 * meant to leave the page readable sets its checksum again as its last step. Adding codebooks
 * shifts the bits after them, so that path unpacks the stream into packets, rewrites the setup
 * packet and lays out the pages anew. Where an Ogg file lacks the page or layout that a change
 * needs, the result is an empty string.
 */
#include "tests/engine/audio/sound_fixtures.h"

#include <ogg/ogg.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

// Channel c sounds at (c + 1) times hz, so swapped or mixed-up channels show: at 440 Hz the second
// channel has 880. An amplitude of 1 peaks at 32767, the most a sample holds. Three seconds at
// 44100 are 132300 frames, or 264600 samples in stereo.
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

// Lets a test tell from the samples which frame it hears. The first channel counts frames and
// wraps at 32768; the others step by 64 at each wrap, so frame 40000 holds 7232 and 64. The pair
// stays unique for 512 wraps, until the step no longer fits a sample.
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

// Keeps the low 16 bits and drops the rest: 0x1234 gives the bytes 34 12.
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

// The declared size is written as given, whatever the body holds, so a caller can make a chunk
// that promises more or fewer bytes than follow it.
std::string chunk(const std::string& id, const std::string& body, std::uint32_t declared_size)
{
    return id + le32(declared_size) + body;
}

std::string chunk(const std::string& id, const std::string& body)
{
    return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// The byte rate is derived from the other fields: 44100 Hz with a block of 4 bytes gives 176400.
// The extension goes in raw, so a format that counts its extra bytes needs that count at the
// extension's start.
std::string fmt_body(unsigned tag, unsigned channels, std::uint32_t sample_rate, unsigned block_align,
                     unsigned bits_per_sample, const std::string& extension)
{
    return le16(tag) + le16(channels) + le32(sample_rate) + le32(sample_rate * block_align) + le16(block_align) +
           le16(bits_per_sample) + extension;
}

std::string riff(const std::string& chunks)
{
    // The size counts "WAVE" and the chunks but not the eight bytes before it, hence the 4.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string wav_file(const Samples& samples, int channels, int sample_rate)
{
    return riff(chunk("fmt ", fmt_body(1, channels, sample_rate, channels * 2, 16)) +
                chunk("data", sample_bytes(samples)));
}

namespace {

// Without flush, libogg gives a page once it has gathered enough for one; with flush it gives
// pages until no packet waits. The page points into the stream's own memory, so its bytes are
// copied out before the next call.
void write_pages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

constexpr std::size_t fixed_header = 27;  // page header bytes before the segment table

struct PageSize {
    std::size_t header;
    std::size_t body;
};

// A page's byte 26 counts its segments, and one length byte for each follows. Segments of 255, 255
// and 10 give a header of 30 bytes and a body of 520. The whole header must lie within the string.
PageSize page_size(const std::string& ogg, std::size_t page)
{
    // The cast to unsigned keeps counts above 127 from turning negative where char is signed.
    const auto segments = static_cast<unsigned char>(ogg[page + 26]);
    std::size_t body = 0;
    for (std::size_t s = 0; s < segments; ++s)
        body += static_cast<unsigned char>(ogg[page + fixed_header + s]);
    return {fixed_header + segments, body};
}

// Where each page starts, the pages read one after another from the start.
std::vector<std::size_t> page_starts(const std::string& ogg)
{
    std::vector<std::size_t> starts;
    // Each page is found from the sizes of the one before, with no search for a capture pattern,
    // so the pages must lie back to back. The last page counts even if its body is cut short, as
    // long as its 27 fixed bytes are there.
    for (std::size_t page = 0; page + fixed_header <= ogg.size();) {
        starts.push_back(page);
        const PageSize size = page_size(ogg, page);
        page += size.header + size.body;
    }
    return starts;
}

// Over the bytes that follow the page's header in the file, whatever they belong to.
void set_page_checksum(std::string& ogg, std::size_t page)
{
    const PageSize size = page_size(ogg, page);
    auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
    // These pointers reach into the string itself, so the checksum lands in the file's bytes. It
    // covers header and body, so any later change to the page makes it wrong again.
    ogg_page whole{bytes + page, static_cast<long>(size.header), bytes + page + size.header,
                   static_cast<long>(size.body)};
    ogg_page_checksum_set(&whole);
}

}  // namespace

// Encodes the samples at a variable bitrate into one stream. A last packet that is not empty
// follows the encoder's own packets and takes the end mark over from them; it need not be Vorbis
// sound.
std::string ogg_bytes(const Samples& samples, int channels, int sample_rate, int serial, const std::string& last_packet,
                      float quality)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sample_rate, quality) != 0)
        throw std::runtime_error("vorbis encoder refused the layout");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, comment_header, code_header;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comment_header, &code_header);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comment_header);
    ogg_stream_packetin(&stream, &code_header);
    // The flush ends the headers' pages here, so that sound starts on a fresh page as Vorbis in
    // Ogg requires. The constant header_pages counts on this layout.
    write_pages(stream, out, true);

    constexpr std::size_t part = 4096;
    std::size_t frames = samples.size() / channels;
    // Frames go in by parts of 4096: 10000 frames make parts of 4096, 4096 and 1808, then one of
    // 0. That empty part must still go through the loop body, since it makes the encoder give out
    // its last blocks.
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
                const bool followed = packet.e_o_s && !last_packet.empty();
                if (followed)
                    packet.e_o_s = 0;
                ogg_stream_packetin(&stream, &packet);
                // With a last packet to come, everything before it is flushed, so that it begins a
                // page of its own.
                write_pages(stream, out, followed);
                if (followed) {
                    ogg_packet last{};
                    last.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(last_packet.data()));
                    last.bytes = static_cast<long>(last_packet.size());
                    last.e_o_s = 1;
                    // The same position as the encoder's last packet: the added packet brings no
                    // samples, and the stream's length stays as it was.
                    last.granulepos = packet.granulepos;
                    last.packetno = packet.packetno + 1;
                    ogg_stream_packetin(&stream, &last);
                }
            }
        }
        if (count == 0)
            break;
    }
    write_pages(stream, out, true);

    // The block and the encoder state refer to the info, so the info is cleared after them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void write_ogg(const std::string& path, const Samples& samples, int channels, int sample_rate)
{
    std::ofstream(path, std::ios::binary) << ogg_bytes(samples, channels, sample_rate);
}

// Makes a long file without a long encoding: the three headers are written once, then the packets
// of sound go round and round until their positions reach the given seconds. A file with no packet
// after its headers gives an empty string, as the loop below could not advance.
std::string ogg_repeated(const std::string& ogg, double seconds)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    // Copies, because libogg reuses the memory behind a packet as further pages come in.
    std::vector<std::string> packets;
    ogg_stream_state in;
    bool started = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started)
            ogg_stream_init(&in, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&in, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&in, &packet) == 1)
            packets.emplace_back(reinterpret_cast<const char*>(packet.packet), static_cast<std::size_t>(packet.bytes));
    }
    if (started)
        ogg_stream_clear(&in);
    ogg_sync_clear(&sync);
    constexpr std::size_t headers = 3;
    if (packets.size() <= headers)
        return {};

    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    auto as_packet = [](std::string& bytes, ogg_int64_t number) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(bytes.data());
        packet.bytes = static_cast<long>(bytes.size());
        packet.b_o_s = number == 0;
        packet.packetno = number;
        return packet;
    };
    std::string out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    for (std::size_t i = 0; i < headers; ++i) {
        ogg_packet header = as_packet(packets[i], static_cast<ogg_int64_t>(i));
        // Reading the headers fills the info, which gives the rate and the block sizes used below.
        vorbis_synthesis_headerin(&info, &comment, &header);
        ogg_stream_packetin(&stream, &header);
    }
    write_pages(stream, out, true);
    const auto frames = static_cast<ogg_int64_t>(seconds * static_cast<double>(info.rate));
    ogg_int64_t granule = 0, number = headers;
    // The block size of the packet before, 0 until there is one. Two blocks of 2048 add 1024
    // frames; one of 256 beside one of 2048 adds 64 + 512 = 576.
    long previous = 0;
    for (bool ended = false; !ended;) {
        for (std::size_t i = headers; i < packets.size() && !ended; ++i) {
            ogg_packet audio = as_packet(packets[i], number++);
            const long size = vorbis_packet_blocksize(&info, &audio);
            // The first packet only starts the overlap; each later one completes a block.
            if (previous > 0)
                granule += previous / 4 + size / 4;
            previous = size;
            // The stream ends with the first packet that reaches the length, so it runs over by
            // less than one packet's frames. Both loops test the flag, so nothing follows the end
            // mark.
            ended = granule >= frames;
            audio.granulepos = granule;
            audio.e_o_s = ended;
            ogg_stream_packetin(&stream, &audio);
            write_pages(stream, out, false);
        }
    }
    write_pages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The encoder works on ten seconds, and repeating its packets stretches them to 390 s, or 17199000
// frames. The low quality and the plain tone, alike in both channels, keep the packets small.
std::string long_tone_in_a_small_file()
{
    const Samples mono = tone(44100, 1, 10.0, 110);
    Samples stereo;
    for (std::int16_t sample : mono)
        stereo.insert(stereo.end(), {sample, sample});
    return ogg_repeated(ogg_bytes(stereo, 2, 44100, 1, "", -0.1f), 390.0);
}

std::string with_incomplete_codebook(std::string ogg)
{
    constexpr int setup_packet = 2;  // the third packet of the stream
    // In the setup packet: "\x05vorbis", the codebook count, the book's sync pattern, dimensions
    // and entry count; then this byte holds the ordered flag (bit 0), the sparse flag (bit 1) and
    // the first codeword length minus one (bits 2 to 6).
    constexpr std::size_t first_length_byte = 16;
    // The packet number, the offset in it and the setup packet's start outlive the page loop,
    // since a packet may run on from one page to the next.
    int packet = 0;
    std::size_t in_packet = 0;
    std::size_t setup_start = 0;
    for (std::size_t page : page_starts(ogg)) {
        const PageSize size = page_size(ogg, page);
        std::size_t at = page + size.header;
        for (std::size_t s = fixed_header; s < size.header; ++s) {
            const auto segment = static_cast<unsigned char>(ogg[page + s]);
            if (packet == setup_packet && in_packet == 0)
                setup_start = at;
            // True for the one segment that holds the wanted byte. That byte is number 16 because
            // 7 bytes of name, 1 of count, 3 of sync pattern, 2 of dimensions and 3 of entries
            // come before it.
            if (packet == setup_packet && in_packet <= first_length_byte && first_length_byte < in_packet + segment) {
                const std::size_t target = at + (first_length_byte - in_packet);
                // With either flag set, bits 2 to 6 would not be the first codeword's length, so
                // such a stream is refused.
                if (std::memcmp(&ogg[setup_start], "\x05vorbis", 7) != 0 || (ogg[target] & 0x3) != 0)
                    return {};
                // Flips the lowest bit of the length minus one: a codeword of 3 bits becomes one
                // of 4, and one of 4 becomes one of 3. The checksum is set anew, so the page
                // itself still reads and the fault shows up in the codebook.
                ogg[target] ^= 0x4;
                set_page_checksum(ogg, page);
                return ogg;
            }
            at += segment;
            in_packet += segment;
            // A segment shorter than 255 ends its packet. A packet of exactly 510 bytes therefore
            // has the segments 255, 255 and 0.
            if (segment < 255) {
                ++packet;
                in_packet = 0;
            }
        }
    }
    return {};
}

std::string damaged_stream(int serial)
{
    return with_incomplete_codebook(ogg_bytes(tone(44100, 2, 1.0, 660), 2, 44100, serial));
}

// Rewrites what the first header claims and leaves the packets of sound as they were encoded, so
// header and sound can disagree.
std::string with_layout(std::string ogg, int channels, std::uint32_t sample_rate)
{
    // "\x01vorbis" and the 32-bit version come before the channel count and the 32-bit rate.
    constexpr std::size_t channels_at = 11, rate_at = 12;
    if (ogg.size() < fixed_header + 1)
        return {};
    const std::size_t body = page_size(ogg, 0).header;
    if (ogg.size() < body + rate_at + 4 || std::memcmp(&ogg[body], "\x01vorbis", 7) != 0)
        return {};
    ogg[body + channels_at] = static_cast<char>(channels);
    ogg.replace(body + rate_at, 4, le32(sample_rate));
    set_page_checksum(ogg, 0);
    return ogg;
}

namespace {

// The first header has a page to itself, and the other two share the second page. This holds for
// streams whose comment and setup headers fit one page together.
constexpr std::size_t header_pages = 2;
constexpr std::size_t flags_at = 5, granule_at = 6, granule_bytes = 8;  // in a page's header

// Where the page of sound starts (0 for the first); npos when there is none.
std::size_t sound_page_start(const std::string& ogg, std::size_t page)
{
    const std::vector<std::size_t> pages = page_starts(ogg);
    return pages.size() <= header_pages + page ? std::string::npos : pages[header_pages + page];
}

// Halfway through the body of a page of sound (0 for the first); 0 when there is no such page.
std::size_t middle_of_sound_page(const std::string& ogg, std::size_t page = 0)
{
    // A page of sound comes after the headers, so its middle is never at 0, and 0 is free to mean
    // that there is none.
    const std::size_t start = sound_page_start(ogg, page);
    if (start == std::string::npos)
        return 0;
    const PageSize size = page_size(ogg, start);
    return start + size.header + size.body / 2;
}

// Here the page is given by its byte offset, not by its number among the pages of sound. The eight
// bytes are stored low byte first, so they are taken from the last to the first; eight bytes of
// 0xFF give -1.
std::int64_t page_position(const std::string& ogg, std::size_t page)
{
    std::uint64_t position = 0;
    for (std::size_t i = granule_bytes; i-- > 0;)
        position = position << 8 | static_cast<unsigned char>(ogg[page + granule_at + i]);
    return static_cast<std::int64_t>(position);
}

}  // namespace

std::string cut_in_first_sound_page(const std::string& ogg)
{
    return cut_in_sound_page(ogg, 0);
}

std::string cut_in_sound_page(const std::string& ogg, std::size_t page)
{
    const std::size_t cut = middle_of_sound_page(ogg, page);
    return cut == 0 ? std::string() : ogg.substr(0, cut);
}

// Overwrites sixteen bytes in the middle of the body and leaves the old checksum, so a reader
// finds that the page does not match and drops it. The second half of the body must hold sixteen
// bytes, or the next page is hit too.
std::string with_sound_page_garbled(const std::string& ogg, std::size_t page)
{
    const std::size_t middle = middle_of_sound_page(ogg, page);
    if (middle == 0)
        return {};
    std::string garbled = ogg;
    // The fixed seed gives the same bytes on each run, so a failing test can be repeated.
    std::mt19937 bytes(65);
    for (std::size_t i = middle; i < middle + 16; ++i)
        garbled[i] = static_cast<char>(bytes());
    return garbled;
}

std::string without_last_page(const std::string& ogg)
{
    const std::vector<std::size_t> pages = page_starts(ogg);
    return pages.size() <= header_pages ? std::string() : ogg.substr(0, pages.back());
}

// Unlike garbling one page, this runs on to the end of the file, so the headers of later pages are
// lost as well.
std::string garbled_from_first_sound_page(const std::string& ogg)
{
    const std::size_t from = middle_of_sound_page(ogg);
    if (from == 0)
        return {};
    std::string garbled = ogg;
    std::mt19937 bytes(63);
    for (std::size_t i = from; i < garbled.size(); ++i)
        garbled[i] = static_cast<char>(bytes());
    return garbled;
}

std::string with_last_page_at_zero(const std::string& ogg)
{
    return with_last_page_at(ogg, 0);
}

std::string with_last_page_at(const std::string& ogg, std::int64_t position)
{
    const std::size_t pages = page_starts(ogg).size();
    // Turns the count of pages into a page number: five pages, two of them headers, make the last
    // one sound page 2.
    return pages <= header_pages ? std::string() : with_sound_page_at(ogg, pages - header_pages - 1, position);
}

// The checksum is set again, so a reader takes the page and believes the new position. A position
// of -1 becomes eight bytes of 0xFF, which in Ogg says that no packet ends on the page.
std::string with_sound_page_at(const std::string& ogg, std::size_t page, std::int64_t position)
{
    const std::size_t start = sound_page_start(ogg, page);
    if (start == std::string::npos)
        return {};
    std::string changed = ogg;
    for (std::size_t i = 0; i < granule_bytes; ++i)
        changed[start + granule_at + i] = static_cast<char>(static_cast<std::uint64_t>(position) >> (8 * i));
    set_page_checksum(changed, start);
    return changed;
}

std::string without_end_mark(const std::string& ogg)
{
    constexpr char end_mark = 4;
    const std::vector<std::size_t> pages = page_starts(ogg);
    if (pages.size() <= header_pages)
        return {};
    std::string changed = ogg;
    // Clears the end bit and keeps the other flags, such as the one for a packet continued from
    // the page before.
    changed[pages.back() + flags_at] = static_cast<char>(changed[pages.back() + flags_at] & ~end_mark);
    set_page_checksum(changed, pages.back());
    return changed;
}

// The pages after the gap keep their sequence numbers, and by the jump in them a reader can tell
// that a page is lost.
std::string without_sound_page(const std::string& ogg, std::size_t page)
{
    const std::size_t start = sound_page_start(ogg, page);
    if (start == std::string::npos)
        return {};
    const PageSize size = page_size(ogg, start);
    return ogg.substr(0, start) + ogg.substr(start + size.header + size.body);
}

// Make this change last: the result no longer has its pages back to back, so the functions here
// that look pages up would go astray in it.
std::string with_bytes_before_sound_page(const std::string& ogg, std::size_t page, const std::string& bytes)
{
    const std::size_t start = sound_page_start(ogg, page);
    return start == std::string::npos ? std::string() : ogg.substr(0, start) + bytes + ogg.substr(start);
}

std::vector<std::int64_t> sound_page_positions(const std::string& ogg)
{
    const std::vector<std::size_t> pages = page_starts(ogg);
    std::vector<std::int64_t> positions;
    for (std::size_t i = header_pages; i < pages.size(); ++i)
        positions.push_back(page_position(ogg, pages[i]));
    return positions;
}

std::string ogg_with_stream_in_last_packet(const std::string& inner)
{
    // The packet's first page ends halfway through the inner stream's largest audio page (the
    // pages after the two of the headers).
    const std::vector<std::size_t> inner_pages = page_starts(inner);
    if (inner_pages.size() < 3)
        return {};
    const std::size_t cut_page = *std::max_element(inner_pages.begin() + 2, inner_pages.end(), [&](auto a, auto b) {
        return page_size(inner, a).body < page_size(inner, b).body;
    });
    const PageSize cut_size = page_size(inner, cut_page);
    const std::size_t cut = cut_page + cut_size.header + cut_size.body / 2;
    constexpr std::size_t fullest_page_body = 255 * 255;
    // The packet's first page holds 65025 bytes: the padding and then the inner stream up to the
    // cut. A cut at 20000 takes 45025 bytes of padding. The cut must not lie beyond 65025, as the
    // subtraction is unsigned.
    const std::size_t padding = fullest_page_body - cut;

    std::string file = ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100, 1, std::string(padding, '\0') + inner);
    const std::vector<std::size_t> pages = page_starts(file);
    // The packet takes two pages, a full one and one with the rest, so the full one is the last
    // but one. The check below refuses a file laid out otherwise.
    const std::size_t first = pages[pages.size() - 2];
    if (page_size(file, first).body != fullest_page_body)
        return {};
    const std::size_t cut_in_file = first + page_size(file, first).header + padding + cut_page;
    // The inner page's body now has the outer stream's next page header in its midst, and this
    // checksum covers the bytes as they lie in the file. It must come first: it changes bytes in
    // the body of the outer page, whose own checksum is set after it.
    set_page_checksum(file, cut_in_file);
    set_page_checksum(file, first);
    return file;
}

// How many bits it takes to write the value: 1 takes 1, 8 takes 4, and zero or less takes none.
int bit_count(long value)
{
    return value > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned long>(value))) : 0;
}

// The largest r whose power to the dimensions is no more than the entries: 81 entries in 4
// dimensions give 3, since 4 to the fourth is 256. No dimensions give 0; without that test the
// loop would not end, as each power would be 1.
long lattice_values(long entries, int dimensions)
{
    long r = 0;
    auto power = [&](long base) {
        long p = 1;
        for (int d = 0; d < dimensions; ++d)
            p *= base;
        return p;
    };
    while (dimensions > 0 && power(r + 1) <= entries)
        ++r;
    return r;
}

namespace {

struct Packet {
    std::string bytes;
    ogg_int64_t granule;
    bool end;
};

// The packets of the file's first stream, or none when the file does not read as one.
std::vector<Packet> packets_of(const std::string& ogg, int& serial)
{
    std::vector<Packet> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::memcpy(buffer, ogg.data(), ogg.size());
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    // Skipped bytes make libogg return -1, which ends the reading as well, so what is returned are
    // the packets up to the first break.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            serial = ogg_page_serialno(&page);
            ogg_stream_init(&stream, serial);
            started = true;
        }
        if (ogg_page_serialno(&page) != serial)
            continue;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            packets.push_back({std::string(reinterpret_cast<const char*>(packet.packet), packet.bytes),
                               packet.granulepos, packet.e_o_s != 0});
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

// The packets as one stream, on pages that end where they ended before: after the headers, and
// after each packet that carries a granule position (read back, only the last packet of a page
// carries one).
std::string stream_of(const std::vector<Packet>& packets, int serial)
{
    constexpr std::size_t headers = 3;
    std::string out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    for (std::size_t i = 0; i < packets.size(); ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].bytes.data()));
        packet.bytes = static_cast<long>(packets[i].bytes.size());
        packet.b_o_s = i == 0;
        packet.e_o_s = packets[i].end;
        packet.granulepos = packets[i].granule;
        packet.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&stream, &packet);
        // The first condition holds the pages back until the third header is in, although the
        // first packet, read from a page of its own, carries a position too.
        if (i + 1 >= headers && (i + 1 == headers || packets[i].granule != -1))
            write_pages(stream, out, true);
    }
    write_pages(stream, out, true);
    ogg_stream_clear(&stream);
    return out;
}

// Reads a setup packet's bits as Vorbis packs them (low bit of each byte first).
class BitReader {
public:
    // The reader points into the string and copies nothing, so the string must outlive it and stay
    // unchanged.
    explicit BitReader(const std::string& bytes)
    {
        oggpack_readinit(&bits_, reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                         static_cast<int>(bytes.size()));
    }
    // -1 once the packet has ended.
    long read(int count)
    {
        const long value = count == 0 ? 0 : oggpack_read(&bits_, count);
        // The flag stays set once a read runs past the end, so a caller may read on and ask once
        // when it is done.
        ended_ = ended_ || value < 0;
        return value;
    }
    void skip(long long count)
    {
        // One read takes at most 32 bits, so a long stretch goes in steps of 24: 50 bits are 24,
        // 24 and 2.
        for (; count > 0; count -= 24)
            read(static_cast<int>(std::min<long long>(count, 24)));
    }
    long position() { return oggpack_bits(&bits_); }
    bool ended() const { return ended_; }

private:
    oggpack_buffer bits_{};
    bool ended_ = false;
};

// Passes over one codebook; false when the packet ends in it.
bool skip_codebook(BitReader& bits)
{
    bits.read(24);  // sync pattern
    const long dimensions = bits.read(16);
    const long entries = bits.read(24);
    if (bits.read(1) == 1) {  // ordered: runs of rising lengths
        bits.read(5);
        for (long entry = 0; entry < entries;) {
            // The width shrinks with the entries left: 8 left take 4 bits, 3 left take 2. A run of
            // 0 would keep the loop from ending, and -1 means the packet is over.
            const long run = bits.read(bit_count(entries - entry));
            if (run <= 0)
                return false;
            entry += run;
        }
    } else {
        const bool sparse = bits.read(1) == 1;
        for (long entry = 0; entry < entries; ++entry)
            if (!sparse || bits.read(1) == 1)
                bits.read(5);
    }
    const long lookup = bits.read(4);
    if (lookup == 1 || lookup == 2) {
        bits.read(32);
        bits.read(32);
        const long value_bits = bits.read(4) + 1;
        bits.read(1);
        // Lookup 1 stores one row of values shared by the dimensions, lookup 2 a value for each
        // entry and dimension. With 81 entries in 4 dimensions that is 3 values against 324.
        bits.skip((lookup == 1 ? lattice_values(entries, static_cast<int>(dimensions)) : entries * dimensions) *
                  value_bits);
    }
    return !bits.ended();
}

// Copies bits [from, to) of the packet into the writer.
void copy_bits(const std::string& packet, long from, long to, oggpack_buffer& out)
{
    BitReader bits(packet);
    bits.skip(from);
    for (long at = from; at < to; at += 24) {
        const int count = static_cast<int>(std::min<long>(24, to - at));
        oggpack_write(&out, static_cast<unsigned long>(bits.read(count)), count);
    }
}

}  // namespace

// Puts new codebooks behind the existing ones, so that the numbers by which the rest of the setup
// packet names its codebooks stay right. Each new one has 2 to the power of bits entries.
std::string with_codebooks_added(const std::string& ogg, int count, int bits)
{
    constexpr std::size_t setup_packet = 2;
    constexpr long books_at = 7 * 8;  // after "\x05vorbis"
    int serial = 0;
    std::vector<Packet> packets = packets_of(ogg, serial);
    if (packets.size() <= setup_packet || packets[setup_packet].bytes.compare(0, 7, "\x05vorbis") != 0)
        return {};
    const std::string& setup = packets[setup_packet].bytes;
    BitReader reader(setup);
    reader.skip(books_at);
    const long books = reader.read(8) + 1;
    // The count is stored less one in 8 bits, so 256 codebooks are the most a setup packet can
    // declare.
    if (books + count > 256)
        return {};
    // A codebook does not store its own size, so the end of the last one is found by passing over
    // them all.
    for (long book = 0; book < books; ++book)
        if (!skip_codebook(reader))
            return {};
    const long books_end = reader.position();

    oggpack_buffer out;
    oggpack_writeinit(&out);
    copy_bits(setup, 0, books_at, out);
    oggpack_write(&out, static_cast<unsigned long>(books + count - 1), 8);
    copy_bits(setup, books_at + 8, books_end, out);
    for (int added = 0; added < count; ++added) {
        oggpack_write(&out, 0x564342, 24);  // sync pattern
        oggpack_write(&out, 0, 16);         // no dimensions
        oggpack_write(&out, 1ul << bits, 24);
        oggpack_write(&out, 1, 1);  // ordered: one run of every entry at the first length
        oggpack_write(&out, static_cast<unsigned long>(bits - 1), 5);
        // The width that skip_codebook would read: with bits at 15 there are 32768 entries, which
        // take 16 bits to write. As many codewords of 15 bits fill the code tree exactly.
        oggpack_write(&out, 1ul << bits, bits + 1);
        oggpack_write(&out, 0, 4);  // no lookup
    }
    copy_bits(setup, books_end, static_cast<long>(setup.size()) * 8, out);
    // The name setup refers to these same bytes, so this has to wait until the last copy from it
    // is done.
    packets[setup_packet].bytes.assign(reinterpret_cast<const char*>(oggpack_get_buffer(&out)), oggpack_bytes(&out));
    oggpack_writeclear(&out);
    return stream_of(packets, serial);
}

// Chains whole streams one after another, each with its own serial number. Every stream gains 7
// codebooks of 32768 entries, 229376 entries in all.
std::string ogg_at_the_setup_bounds(int links)
{
    std::string file;
    for (int serial = 1; serial <= links; ++serial)
        file += with_codebooks_added(drone_like_stream(serial), 7, 15);
    return file;
}

// Reads a stored input from the source tree; the result is empty when the file cannot be opened.
std::string ogg_whose_open_never_returns()
{
    std::ifstream file(TARNOK_SOURCE_ROOT "/tests/fuzz/crashes/ogg/open-never-returns", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file has no path and lives in memory. One write may take fewer bytes than asked, hence the
// loop. Afterwards the descriptor's offset stands behind the last byte written, not at the start.
std::shared_ptr<const TarnokAudio::OpenFile> file_holding(const std::string& bytes)
{
    const int descriptor = memfd_create("sound-fixture", MFD_CLOEXEC);
    for (std::size_t written = 0; descriptor >= 0 && written < bytes.size();) {
        const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            throw std::runtime_error("cannot write a file in memory");
        written += static_cast<std::size_t>(n);
    }
    return std::make_shared<const TarnokAudio::OpenFile>(descriptor);
}

std::string drone_like_stream(int serial)
{
    // The empty last packet leaves the stream's end as the encoder makes it.
    return ogg_bytes(tone(44100, 1, 3.0, 55), 1, 44100, serial, "", 0.0f);
}
