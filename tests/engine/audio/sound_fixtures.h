// Sound files for the audio tests and benchmarks, made in code: WAV files chunk by chunk (sound
// or deliberately broken) and Ogg Vorbis files through libvorbisenc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/open_file.h"

using Samples = std::vector<std::int16_t>;

// Channel c carries a sine of hz x (c + 1).
Samples tone(int sample_rate, int channels, double seconds, double hz, double amplitude = 0.5);
// Every frame tells where it is: the first channel holds the frame index modulo 32768, the
// second (if any) the index divided by 32768, times 64. Each value is exact in the float mix.
Samples ramp(int sample_rate, int channels, double seconds);

// Pieces of a RIFF WAVE file. declared_size overrides the size written in the chunk header.
std::string le16(unsigned value);
std::string le32(std::uint32_t value);
std::string sample_bytes(const Samples& samples);
std::string chunk(const std::string& id, const std::string& body);
std::string chunk(const std::string& id, const std::string& body, std::uint32_t declared_size);
std::string fmt_body(unsigned tag, unsigned channels, std::uint32_t sample_rate, unsigned block_align,
                     unsigned bits_per_sample, const std::string& extension = "");
std::string riff(const std::string& chunks);
// A plain 16-bit PCM file.
std::string wav_file(const Samples& samples, int channels, int sample_rate);

// The samples encoded as Ogg Vorbis (quality 0.4 unless given), one stream of the given serial
// number. A last packet, when given, follows the audio on pages of its own and carries the
// stream's end mark: a decoder takes it for no audio and passes over it. Two files one after the
// other, their serial numbers different, make a chained file of two links.
std::string ogg_bytes(const Samples& samples, int channels, int sample_rate, int serial = 1,
                      const std::string& last_packet = "", float quality = 0.4f);
// The same, into the file.
void write_ogg(const std::string& path, const Samples& samples, int channels, int sample_rate);

// Six and a half minutes of a stereo tone (both sides alike) at the lowest quality, 34 million
// samples in a file of some 440 KB.
std::string long_tone_in_a_small_file();

// The stream of an encoded file (one link) made at least that long in a moment: its audio packets
// played again and again, one after another, as one stream whose granule positions count every
// sample. Whole and valid as an encoder's file (each return to the first packet clicks); empty
// when the file has no audio packet.
std::string ogg_repeated(const std::string& ogg, double seconds);

// The Ogg Vorbis file damaged inside while its pages stay whole, as a faulty tool or a bad copy
// leaves one: one codeword length of the first codebook of its setup header is changed, so the
// book no longer makes a whole prefix code, and the page's checksum is made right again, so that
// libogg passes the damage on to the Vorbis decoder. libvorbis 1.3.7 takes such a setup, fails to
// build its books when decoding starts, and divides by zero when asked again. Empty when the file
// is not laid out as expected (a first codebook that lists one length for each of its entries).
std::string with_incomplete_codebook(std::string ogg);

// A second of a stereo tone, encoded as one stream with the given serial number and damaged as
// with_incomplete_codebook does. Empty as that is.
std::string damaged_stream(int serial);

// The Ogg Vorbis file with the channel count and sample rate of its identification header changed,
// the page's checksum made right (a channel count of 0 libvorbis refuses). Empty when the file does
// not start with such a header.
std::string with_layout(std::string ogg, int channels, std::uint32_t sample_rate);

// The bits that it takes to write the value: 0 for none.
int bit_count(long value);

// The values that a lookup of type 1 lists for a book: the greatest r with r to the power of the
// dimensions at most the entries.
long lattice_values(long entries, int dimensions);

// The Ogg Vorbis file (one stream) with `count` codebooks added at the end of its setup's books,
// each of 2^bits entries whose codewords are all `bits` long (a whole prefix code), without
// dimensions or values, and used by nothing. libvorbis takes such a setup and builds the books'
// decoding tables when decoding starts: on the stack, about twelve bytes an entry, and in memory.
// The pages are written anew. Empty when the file is not laid out as expected.
std::string with_codebooks_added(const std::string& ogg, int count, int bits);

// A chained file at the setup check's bounds: links of three seconds of the drone, each with seven
// books of 32,768 entries added to its setup, about as many in all as the check lets through (some
// 250,000). Valid, and as much work to open and to decode the start of as a file can be that the
// check passes: 65 links make the file that the check of a real file is measured against.
std::string ogg_at_the_setup_bounds(int links = 65);

// The file on which vorbisfile's open never returns (it loops inside the open), every page
// checksum right: a checksum-repairing fuzzer found it, and the Ogg fuzz harness keeps it with
// its other finds.
std::string ogg_whose_open_never_returns();

// The bytes as an open file that lives in memory, as the game's decoders and its checker read files.
std::shared_ptr<const TarnokAudio::OpenFile> file_holding(const std::string& bytes);

// Mono at 44100 Hz for three seconds, encoded at quality 0 as the demo world's drone is (its setup
// has 32 books): the file that the fixtures above change when no file of the world is at hand.
std::string drone_like_stream(int serial = 1);

// The file broken off halfway through its first page of sound (the third page: the headers fill
// two), as a copy stopped early leaves it; or with every byte from there on garbled, as a bad copy
// leaves it. It opens, but no whole page of sound is left: vorbisfile decodes nothing of it and
// finds no time in it to seek to. Empty when the file has no page of sound.
std::string cut_in_first_sound_page(const std::string& ogg);
std::string garbled_from_first_sound_page(const std::string& ogg);

// The file broken off halfway through a later page of sound (1 for the second), as a copy stopped
// early leaves it: what the pages before hold decodes, and can be sought. Or with a few bytes in the
// middle of that page garbled, its checksum left as it was: the page does not read, and decoding
// meets a hole in the sound there. Empty when the file has no such page of sound.
std::string cut_in_sound_page(const std::string& ogg, std::size_t page);
std::string with_sound_page_garbled(const std::string& ogg, std::size_t page);
// The file without its last page, the one that ends its stream: broken off between two pages.
// Empty when the file has no page of sound.
std::string without_last_page(const std::string& ogg);

// The file with the granule position of its last page, whence vorbisfile takes the stream's
// length, set to 0 (the page's checksum made right): every packet still decodes, but the decoder
// cuts the last one's sound to that position, and there is no time in the stream to seek to.
// Empty when the file has no page of sound.
std::string with_last_page_at_zero(const std::string& ogg);
// The same with any position: -1 is the one that says that no packet ends on the page, so that
// the stream's length is not known and no seek can find a time in it; the decoder's end trim is
// lost, and its last sound plays whole.
std::string with_last_page_at(const std::string& ogg, std::int64_t position);
// The same for any page of sound (0 for the first).
std::string with_sound_page_at(const std::string& ogg, std::size_t page, std::int64_t position);
// The file with the end mark of its last page cleared (the checksum made right), as a writer that
// never marks the end leaves it: every page is there.
std::string without_end_mark(const std::string& ogg);
// The file without one page of sound (0 for the first): the pages after it follow out of sequence,
// and decoding meets a hole there. Or with the bytes put before that page, outside any page.
// Empty when the file has no such page.
std::string without_sound_page(const std::string& ogg, std::size_t page);
std::string with_bytes_before_sound_page(const std::string& ogg, std::size_t page, const std::string& bytes);
// The granule positions of the file's pages of sound, in order: the samples of one channel up to
// the last packet that ends on each.
std::vector<std::int64_t> sound_page_positions(const std::string& ogg);

// A file of one stream as its pages follow each other: a second of stereo sound and a last packet
// of zeros and then the inner stream (serial number other than 1), which ends with the file. The
// packet fills the fullest page there is and ends on a last page of its own, whose header thus
// lands halfway through one of the inner stream's audio pages; the checksum of that inner page is
// made right over the bytes as they lie in the file, that header among them. So whoever looks for
// pages from a point inside the packet (vorbisfile, when it looks for the last page 64 KB before the
// end and for the links of a chained file) meets the inner stream as a second link, pages whole,
// and never the outer stream's last page. Empty when the inner stream has no audio page.
std::string ogg_with_stream_in_last_packet(const std::string& inner);
