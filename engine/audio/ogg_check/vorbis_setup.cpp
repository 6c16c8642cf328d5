#include "engine/audio/ogg_check/vorbis_setup.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace TarnokAudio {

namespace {

constexpr long codebook_sync = 0x564342;  // "BCV", read low byte first
constexpr int floor_type_lsp = 0;
constexpr int floor_type_piecewise = 1;
constexpr int residue_types = 3;

// The packet's bits, low bit of each byte first as Vorbis packs them. Once a read runs past the
// end, it and every later read give -1.
class SetupBits {
public:
    SetupBits(const unsigned char* packet, long bytes)
    {
        // libogg's reader never writes through the pointer.
        oggpack_readinit(&buffer_, const_cast<unsigned char*>(packet), static_cast<int>(bytes));
        total_bits_ = static_cast<long long>(bytes) * 8;
    }

    long read(int bits)
    {
        if (ended_)
            return -1;
        long value = oggpack_read(&buffer_, bits);
        ended_ = value < 0;
        return value;
    }

    // Passes over that many bits; false when the packet holds fewer.
    bool skip(long long bits)
    {
        if (ended_ || bits > total_bits_ - oggpack_bits(&buffer_)) {
            ended_ = true;
            return false;
        }
        for (constexpr long long step = 1 << 24; bits > 0; bits -= step)
            oggpack_adv(&buffer_, static_cast<int>(bits < step ? bits : step));
        return true;
    }

    bool ended() const { return ended_; }

private:
    oggpack_buffer buffer_{};
    long long total_bits_ = 0;
    bool ended_ = false;
};

struct Codebook {
    long dimensions = 0;  // values that one entry stands for
    bool has_values = false;
};

int bit_count(unsigned long value)
{
    int count = 0;
    for (; value; value >>= 1)
        ++count;
    return count;
}

// The values of a lookup of type 1: the greatest r with r to the power of dimensions at most
// entries (none without dimensions, as libvorbis counts them).
long long lattice_values(long entries, long dimensions)
{
    if (entries < 1 || dimensions < 1)
        return 0;
    auto fits = [&](long long r) {
        long long power = 1;
        for (long d = 0; d < dimensions; ++d)
            if ((power *= r) > entries)
                return false;
        return true;
    };
    auto r = static_cast<long long>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
    while (r > 1 && !fits(r))
        --r;
    while (fits(r + 1))
        ++r;
    return r;
}

// The codeword lengths must make a whole prefix code: libvorbis refuses a tree with a hole or with
// too many codewords only when it first decodes, leaving every later book empty, and a second try
// then decodes with those empty books. One codeword alone, of length 1, is the exception.
bool complete_code(std::uint64_t weight, long used)
{
    constexpr std::uint64_t whole = std::uint64_t(1) << 32;  // the weight of length 0
    return used == 0 || weight == whole || (used == 1 && weight == whole / 2);
}

// `setup_entries` counts the entries of the setup's books so far; `beyond_bounds` tells a book
// refused for its size.
bool read_codebook(SetupBits& bits, Codebook& book, long long& setup_entries, bool& beyond_bounds)
{
    if (bits.read(24) != codebook_sync)
        return false;
    book.dimensions = bits.read(16);
    const long entries = bits.read(24);
    if (bits.ended() || bit_count(book.dimensions) + bit_count(entries) > 24)
        return false;
    setup_entries += entries;
    beyond_bounds = entries > max_codebook_entries || setup_entries > max_setup_codebook_entries;
    if (beyond_bounds)
        return false;
    // Each codeword of length n weighs 2^(32 - n). The lengths come in runs of rising length, or
    // one per entry (a sparse book marks the entries that are used).
    std::uint64_t weight = 0;
    long used = 0;
    if (bits.read(1) == 1) {
        long length = bits.read(5) + 1;
        for (long entry = 0; entry < entries; ++length) {
            const long run = bits.read(bit_count(entries - entry));
            if (run < 0 || run > entries - entry || length > 32)
                return false;
            entry += run;
            used += run;
            weight += static_cast<std::uint64_t>(run) << (32 - length);
        }
    } else {
        const long sparse = bits.read(1);
        for (long entry = 0; entry < entries && !bits.ended(); ++entry) {
            if (sparse == 1 && bits.read(1) != 1)
                continue;
            const long length = bits.read(5) + 1;
            used += 1;
            weight += std::uint64_t(1) << (32 - length);
        }
    }
    if (bits.ended() || !complete_code(weight, used))
        return false;
    const long lookup = bits.read(4);
    if (lookup == 1 || lookup == 2) {
        bits.read(32);  // minimum
        bits.read(32);  // delta
        const long value_bits = bits.read(4) + 1;
        bits.read(1);  // sequence flag
        const long long values =
            lookup == 1 ? lattice_values(entries, book.dimensions) : static_cast<long long>(entries) * book.dimensions;
        book.has_values = true;
        return bits.skip(values * value_bits);
    }
    return lookup == 0 && !bits.ended();
}

bool valid_book(long number, const std::vector<Codebook>& books)
{
    return number >= 0 && number < static_cast<long>(books.size());
}

// A book whose entries stand for one or more values each.
bool vector_book(long number, const std::vector<Codebook>& books)
{
    return valid_book(number, books) && books[number].dimensions >= 1 && books[number].has_values;
}

bool read_lsp_floor(SetupBits& bits, const std::vector<Codebook>& books)
{
    bits.read(8);   // order
    bits.read(16);  // rate
    bits.read(16);  // bark map size
    bits.read(6);   // amplitude bits
    bits.read(8);   // amplitude offset
    const long count = bits.read(4) + 1;
    for (long i = 0; i < count; ++i)
        if (!vector_book(bits.read(8), books))
            return false;
    return !bits.ended();
}

bool read_piecewise_floor(SetupBits& bits, const std::vector<Codebook>& books)
{
    const long partitions = bits.read(5);
    std::vector<long> partition_class;
    long classes = 0;
    for (long i = 0; i < partitions && !bits.ended(); ++i) {
        partition_class.push_back(bits.read(4));
        classes = std::max(classes, partition_class.back() + 1);
    }
    std::vector<long> class_dimensions;
    for (long c = 0; c < classes && !bits.ended(); ++c) {
        class_dimensions.push_back(bits.read(3) + 1);
        const long subclasses = bits.read(2);
        if (subclasses > 0 && !valid_book(bits.read(8), books))
            return false;
        for (long k = 0; k < (1L << std::max(subclasses, 0L)); ++k) {
            const long book = bits.read(8) - 1;  // -1: no book
            if (book != -1 && !valid_book(book, books))
                return false;
        }
    }
    bits.read(2);  // multiplier
    const long range_bits = bits.read(4);
    if (bits.ended())
        return false;
    long long positions = 0;
    for (long c : partition_class)
        positions += class_dimensions[c];
    return bits.skip(positions * range_bits);
}

// libvorbis divides by the dimensions of every book of a residue: the classification book's give
// the partitions that one of its entries classifies, and each stage steps through its partition
// by its book's.
bool read_residue(SetupBits& bits, const std::vector<Codebook>& books)
{
    bits.read(24);  // begin
    bits.read(24);  // end
    bits.read(24);  // partition size - 1
    const long classifications = bits.read(6) + 1;
    const long classification_book = bits.read(8);
    if (!valid_book(classification_book, books) || books[classification_book].dimensions < 1)
        return false;
    long stage_books = 0;
    for (long c = 0; c < classifications && !bits.ended(); ++c) {
        // Which of the eight stages have a book: three bits, and five more when flagged.
        auto cascade = static_cast<unsigned long>(bits.read(3));
        if (bits.read(1) == 1)
            cascade |= static_cast<unsigned long>(bits.read(5)) << 3;
        stage_books += std::popcount(cascade & 0xFF);
    }
    for (long i = 0; i < stage_books; ++i)
        if (!vector_book(bits.read(8), books))
            return false;
    return !bits.ended();
}

bool setup_is_decodable(const unsigned char* packet, long bytes, long long& setup_entries, bool& beyond_bounds)
{
    if (bytes < 7 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return false;
    SetupBits bits(packet + 7, bytes - 7);
    std::vector<Codebook> books(static_cast<std::size_t>(bits.read(8) + 1));
    for (Codebook& book : books)
        if (!read_codebook(bits, book, setup_entries, beyond_bounds))
            return false;
    // Time-domain transforms: placeholders that must be 0.
    for (long i = 0, count = bits.read(6) + 1; i < count; ++i)
        if (bits.read(16) != 0)
            return false;
    for (long i = 0, count = bits.read(6) + 1; i < count; ++i) {
        const long type = bits.read(16);
        const bool read = type == floor_type_lsp         ? read_lsp_floor(bits, books)
                          : type == floor_type_piecewise ? read_piecewise_floor(bits, books)
                                                         : false;
        if (!read)
            return false;
    }
    for (long i = 0, count = bits.read(6) + 1; i < count; ++i) {
        const long type = bits.read(16);
        if (type < 0 || type >= residue_types || !read_residue(bits, books))
            return false;
    }
    // Mappings and modes follow, which libvorbis checks well enough itself.
    return !bits.ended();
}

}  // namespace

SetupVerdict check_vorbis_setup(const unsigned char* packet, long bytes)
{
    SetupVerdict verdict;
    bool beyond_bounds = false;
    if (setup_is_decodable(packet, bytes, verdict.codebook_entries, beyond_bounds))
        verdict.check = SetupCheck::decodable;
    else if (beyond_bounds)
        verdict.check = SetupCheck::out_of_bounds;
    return verdict;
}

}  // namespace TarnokAudio
