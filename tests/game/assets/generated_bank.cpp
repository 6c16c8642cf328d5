// Makes the bank with the project's own tool and reads the lock file beside the tables.
#include "tests/game/assets/generated_bank.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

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
        if (std::sscanf(line.c_str(), "%d %d %d,%d %d,%d", &r.number, &r.offset, &r.hot_x, &r.hot_y, &r.action_x,
                        &r.action_y) == 6)
            records.push_back(r);
    }
    return records;
}

GeneratedBank make()
{
    static TempDir folder;
    GeneratedBank bank;
    std::filesystem::path source = TARNOK_SOURCE_TREE;
    bank.path = folder.path() / "Sprites.dat";
    std::string command = "/usr/bin/python3 '" + (source / "tools" / "make-bank").string() + "' '" +
                          bank.path.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        bank.error = "tools/make-bank failed";
        return bank;
    }
    bank.bytes = read_file(bank.path);
    bank.records = read_lock(source / "game" / "assets" / "image_bank.lock");
    if (bank.records.empty())
        bank.error = "the lock file has no records";
    return bank;
}

}  // namespace

const GeneratedBank& GeneratedBank::get()
{
    static const GeneratedBank bank = make();
    return bank;
}

unsigned expected_tag(int number)
{
    return (number & 255u) | (static_cast<unsigned>(number >> 8) << 8) | (0x5Au << 16) | (0xFFu << 24);
}
