// Every name that the file system takes for a file saves, however long: a save's temporary keeps
// its own name within the limit. A name longer than the file system takes fails, and the line
// says so of the file named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/file_io.h"
#include "engine/data/ini_object.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct NameLength {
    const char* what;
    std::size_t bytes;
    const char* character;  // what the name is made of, after as many 'x' as make up its length
};

// A name of that many bytes, of whole characters.
std::string name_of(const NameLength& c)
{
    const std::size_t width = std::strlen(c.character);
    std::string name(c.bytes % width, 'x');
    while (name.size() < c.bytes)
        name += c.character;
    return name;
}

class SaveNameLength : public testing::TestWithParam<NameLength> {
protected:
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
    ScopedWorkingDirectory working{dir.path()};
};

TEST_P(SaveNameLength, SavesAndReplacesTheFileLeavingNothingElse)
{
    ASSERT_GE(::pathconf(dir.path().c_str(), _PC_NAME_MAX), 255) << "the table is for names of up to 255 bytes";
    const std::string name = name_of(GetParam());
    ASSERT_EQ(name.size(), GetParam().bytes);
    ASSERT_TRUE(write_file_atomically(name, "[G]\nk=first\n\n")) << std::strerror(errno);
    ASSERT_TRUE(write_file_atomically(name, "[G]\nk=second\n\n")) << std::strerror(errno);
    EXPECT_EQ(dir.read(name), "[G]\nk=second\n\n");
    EXPECT_EQ(entries(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(SaveNames, SaveNameLength,
                         testing::Values(NameLength{"OneByte", 1, "a"}, NameLength{"Bytes200", 200, "a"},
                                         NameLength{"Bytes233", 233, "a"}, NameLength{"Bytes234", 234, "a"},
                                         NameLength{"Bytes240", 240, "a"}, NameLength{"Bytes254", 254, "a"},
                                         NameLength{"Bytes255", 255, "a"},
                                         NameLength{"Bytes240OfThreeByteCharacters", 240, "€"},
                                         NameLength{"Bytes255OfTwoByteCharacters", 255, "é"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SaveNames, ANameLongerThanTheFileSystemTakesFailsSayingSoOfThatName)
{
    TempDir dir;
    ScopedWorkingDirectory working(dir.path());
    const std::string name(256, 'a');
    INI ini("Savedata", 0, 0, 74);
    ini.write_string("G", "k", "v");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ini.save_file(name, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INI save failed (" + name + "): File name too long\n");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
