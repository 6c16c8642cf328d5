// Makes the bank with the project's own tool and reads the lock file beside the tables.
#include "tests/game/assets/generated_bank.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <zlib.h>

#include "tests/support/temp_dir.h"

namespace {

// A file that cannot be opened gives an empty string, from which the two table readers below make
// an empty list.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<BankRecord> read_lock(const std::filesystem::path& path)
{
    std::vector<BankRecord> records;
    std::istringstream lines(read_file(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        BankRecord r;
        // All six numbers must be there, or the line is dropped. "7 1200 16,30 20,8" gives picture
        // 7 at offset 1200 with hot spot (16, 30) and action point (20, 8).
        if (std::sscanf(line.c_str(), "%d %d %d,%d %d,%d", &r.number, &r.offset, &r.hot_x, &r.hot_y, &r.action_x,
                        &r.action_y) == 6)
            records.push_back(r);
    }
    return records;
}

std::vector<PictureDigest> read_digests(const std::filesystem::path& path)
{
    std::vector<PictureDigest> digests;
    std::istringstream lines(read_file(path));
    std::string line;
    while (std::getline(lines, line)) {
        int number = 0;
        PictureDigest d;
        // A digest is kept only when its number is the next index, so that digests[n] belongs to
        // picture n. From lines numbered 0, 1, 3, 4 only the first two stay, and make() reports
        // the short list.
        if (std::sscanf(line.c_str(), "%d %d %d %lx", &number, &d.width, &d.height, &d.crc) == 4 &&
            number == static_cast<int>(digests.size()))
            digests.push_back(d);
    }
    return digests;
}

GeneratedBank make()
{
    // Static, so that the folder object outlives this call and later tests can still open
    // bank.path.
    static TempDir folder;
    GeneratedBank bank;
    std::filesystem::path source = TARNOK_SOURCE_TREE;
    bank.path = folder.path() / "Sprites.dat";
    const std::filesystem::path digests = folder.path() / "digests.txt";
    // The quotes let the paths hold spaces. Only standard output is dropped, so the tool's error
    // messages still show in the test's output.
    std::string command = "/usr/bin/python3 '" + (source / "tools" / "make-bank").string() + "' '" +
                          bank.path.string() + "' --digests '" + digests.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        bank.error = "tools/make-bank failed";
        return bank;
    }
    bank.bytes = read_file(bank.path);
    bank.records = read_lock(source / "game" / "assets" / "image_bank.lock");
    bank.digests = read_digests(digests);
    if (bank.records.empty())
        bank.error = "the lock file has no records";
    else if (bank.digests.size() != bank.records.size())
        bank.error = "tools/make-bank wrote no digest for every picture";
    return bank;
}

}  // namespace

const GeneratedBank& GeneratedBank::get()
{
    // The tool runs once for all tests of the process; a failure is kept as well and is not tried
    // again.
    static const GeneratedBank bank = make();
    return bank;
}

PictureDigest digest_of(const std::uint32_t* pixels, int width, int height)
{
    // A word's bytes in memory are red, green, blue, alpha on a little-endian machine, the order
    // in which the tool digests them.
    static_assert(std::endian::native == std::endian::little);
    // zlib's starting value for a checksum. The bytes that follow are four a pixel: a picture of 2
    // x 3 digests 24 of them.
    PictureDigest d{width, height, crc32(0L, Z_NULL, 0)};
    d.crc = crc32(d.crc, reinterpret_cast<const Bytef*>(pixels),
                  static_cast<uInt>(static_cast<std::size_t>(width) * height * 4));
    return d;
}
