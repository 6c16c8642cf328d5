// A short seeded random mutation run over the INI parser and the archive reader: neither may
// crash, and what they produce must keep their invariants. Each run is reproducible from its seed.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>


#include "engine/data/binary_array.h"
#include "engine/data/ini_format.h"
#include "engine/data/ini_object.h"
#include "tests/engine/data/archive_bytes.h"

namespace {

// Makes small random edits to a text. Its choices all come from one generator, so the same seed
// and the same sequence of calls replay the same inputs.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    std::string mutate(std::string bytes)
    {
        int steps = pick(1, 4);
        for (int i = 0; i < steps; ++i)
            mutate_once(bytes);
        return bytes;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // May return size() itself, one past the last byte, so that inserts can append. Code that
    // overwrites has to check for that end; insert, erase and substr accept it.
    std::size_t position(const std::string& bytes) { return pick(0, static_cast<int>(bytes.size())); }

    void mutate_once(std::string& bytes)
    {
        // The explicit length is needed because the first byte is NUL: built from the bare
        // literal, the string would be empty.
        static const std::string special("\0\n\r\t []=:;#\xEF\xBB\xBF\xFF\x80", 17);
        static const std::uint32_t counts[] = {0, 1, 4, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 1000};
        std::size_t at = position(bytes);
        switch (pick(0, 5)) {
        case 0:
            if (at < bytes.size())
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << pick(0, 7)));
            break;
        case 1:
            bytes.insert(at, 1, special[pick(0, static_cast<int>(special.size()) - 1)]);
            break;
        case 2:
            for (int n = pick(1, 8); n > 0; --n)
                bytes.insert(at, 1, static_cast<char>(pick(0, 255)));
            break;
        case 3:
            bytes.erase(at, pick(1, 16));
            break;
        case 4:
            // substr hands insert a separate copy, so a text can safely take in a piece of itself.
            bytes.insert(at, bytes.substr(position(bytes), pick(1, 32)));
            break;
        case 5: {
            std::uint32_t count = counts[pick(0, 6)];
            // Overwrites up to four bytes with the count, lowest byte first: 1000 becomes E8 03 00
            // 00. Near the end only the bytes that still exist change, so the length stays the
            // same.
            for (int shift = 0; shift < 32 && at < bytes.size(); shift += 8, ++at)
                bytes[at] = static_cast<char>(count >> shift);
            break;
        }
        }
    }

    std::mt19937 random_;
};

// Sends standard output into a string while it lives (cheaper than capturing the descriptor).
class CoutToString {
public:
    // rdbuf installs the new buffer and returns the previous one for the destructor to put back,
    // so an ASSERT that leaves the test early restores the output too.
    CoutToString() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CoutToString() { std::cout.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    // Has to stand before old_: members are built in this order, and the initialiser of old_
    // already uses this stream's buffer.
    std::ostringstream text_;
    std::streambuf* old_;
};

// try_emplace keeps the first value of a repeated key, as loading into an INI does, so the two
// maps can be compared. Returning 1 accepts the item.
int store_item(void* user, std::string_view group, std::string_view key, std::string_view value)
{
    EXPECT_LE(group.size(), ini_group_name_limit);
    for (std::string_view text : {group, key, value})
        EXPECT_EQ(text.find_first_of(std::string_view("\n\0", 2)), std::string_view::npos);
    (*static_cast<IniData*>(user))[std::string(group)].try_emplace(std::string(key), value);
    return 1;
}

TEST(DataFuzz, IniParserNeverCrashesAndWhatItReadsWritesBackTheSame)
{
    const std::string seed_text = "\xEF\xBB\xBF; settings\n[General]\nVolume = 80 ; loud\nName=Quobb;x\n"
                                  "x:y=z\n  indented : value\n[ Spaced ]\n#c\n=empty key\nlist=a,b,\n";
    Mutator mutator(20240611);
    std::string input = seed_text;
    int bad_inputs = 0;
    for (int run = 0; run < 20000; ++run) {
        // Edits pile up for seven runs and every eighth run starts over from the seed text, so
        // inputs range from barely touched to badly damaged.
        input = run % 8 == 0 ? seed_text : mutator.mutate(input);
        if (input.size() > 4096)
            input = seed_text;

        IniData data;
        // The result is 0 or the number of the first bad line, counted from 1, so it cannot exceed
        // the newlines plus one.
        int lines = 1 + static_cast<int>(std::count(input.begin(), input.end(), '\n'));
        int result = ini_parse_string(input, store_item, &data);
        ASSERT_GE(result, 0);
        ASSERT_LE(result, lines);

        // Whatever the parser accepted stays in its line and group when written and read again.
        ASSERT_FALSE(ini_data_breaks_lines(data)) << run;
        std::string written;
        write_ini_text(data, written);
        IniData again;
        ASSERT_EQ(ini_parse_string(written, store_item, &again), 0) << run;
        ASSERT_EQ(again, data) << run;

        INI object("Fuzz", 0, 0, 1);
        CoutToString printed;
        ASSERT_EQ(object.load_string(input, false), result);
        bad_inputs += result != 0;
        ASSERT_EQ(object.data, data);
    }
    // The run must have met both good and bad inputs to mean anything.
    EXPECT_GT(bad_inputs, 1000);
    EXPECT_LT(bad_inputs, 19000);
}

TEST(DataFuzz, ArchiveReaderNeverCrashesNorInventsBytes)
{
    const std::string seed_archive = archive_entry("0,0 Settings", "[General]\nWidth=30\n") +
                                     archive_entry("0,0 Script", "print('room')\n") + archive_entry("", "") +
                                     archive_entry("Global Script", std::string(40, '\x01'));
    Mutator mutator(7);
    std::string input = seed_archive;
    int cut_inputs = 0;
    for (int run = 0; run < 20000; ++run) {
        input = run % 8 == 0 ? seed_archive : mutator.mutate(input);
        if (input.size() > 4096)
            input = seed_archive;

        BinaryArray archive("Fuzz", 0, 0, 25);
        CoutToString printed;
        bool whole = archive.load_bytes(input, "fuzz");
        ASSERT_EQ(whole, printed.text().empty()) << run;
        cut_inputs += !whole;

        std::size_t stored = 0;
        for (const auto& [name, workspace] : archive.workspaces) {
            // Each entry is charged its name, its data and five bytes more: "0,0 Script" with 14
            // bytes of data costs 10 + 5 + 14 = 29. A sum above the input size would mean that the
            // reader made up bytes.
            stored += name.size() + 5 + workspace.data.size();
            archive.select_workspace(name);
            ASSERT_EQ(archive.read_bytes(0, archive.workspace_size()), workspace.data);
        }
        ASSERT_LE(stored, input.size()) << run;
    }
    EXPECT_GT(cut_inputs, 1000);
    EXPECT_LT(cut_inputs, 19000);
}

}  // namespace
