#include "engine/data/ini_object.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "engine/data/file_io.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Saves run inside a fresh working directory, so that "World" names the world folder.
class IniSave : public testing::Test {
protected:
    std::vector<std::string> folder_entries(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    ScopedWorkingDirectory working{dir.path()};
    INI ini{"Savedata", 0, 0, 74};
};

TEST_F(IniSave, NothingForAnEmptyPathOrAReadOnlyObjectUnlessForced)
{
    ini.write_string("G", "k", "v");
    EXPECT_FALSE(ini.save_file("", true));
    ini.read_only = true;
    EXPECT_FALSE(ini.save_file("slot.ini", false));
    EXPECT_FALSE(fs::exists("slot.ini"));
    EXPECT_TRUE(ini.save_file("slot.ini", true));
    EXPECT_EQ(dir.read("slot.ini"), "[G]\nk=v\n\n");
}

TEST_F(IniSave, CreatesMissingFoldersAndReadsBack)
{
    ini.write_string("Game", "Room", "3,4");
    ini.write_number("Game", "Lives", 3);
    ini.key_count("Empty");
    ASSERT_TRUE(ini.save_file("Saves\\Slot 1/Save 1.ini", false));
    EXPECT_EQ(ini.file_name, "Saves/Slot 1/Save 1.ini");

    INI loaded("Loaded", 0, 0, 1);
    CaptureStdout();
    EXPECT_EQ(loaded.load_file("saves/slot 1/SAVE 1.INI", false, false), 0);
    GetCapturedStdout();
    loaded.key_count("Empty");  // the parser leaves no trace of a group without keys
    EXPECT_EQ(loaded.data, ini.data);
}

// A write that fails says so in one line naming the file, and leaves what was saved before whole:
// the bytes do not fit (as on a full disk), or the folder went and a file stands in its place.
struct FailedWrite {
    const char* name;
    const char* reason;
};

class IniFailedSave : public IniSave, public testing::WithParamInterface<FailedWrite> {};

TEST_P(IniFailedSave, SaysWhichFileInOneLineAndLeavesTheOldFileWhole)
{
    const FailedWrite& c = GetParam();
    dir.write("Saves/slot.ini", "[Old]\nk=v\n\n");
    ini.write_string("New", "big", std::string(10000, 'x'));
    bool saved = true;
    std::string printed;
    if (std::string(c.name) == "BytesThatDoNotFit") {
        printed = printed_under_file_size_limit(64, [&] { saved = ini.save_file("Saves/slot.ini", true); });
        EXPECT_EQ(dir.read("Saves/slot.ini"), "[Old]\nk=v\n\n");
        EXPECT_EQ(folder_entries(dir.path() / "Saves"), std::vector<std::string>{"slot.ini"});
    } else {
        fs::rename(dir.path() / "Saves", dir.path() / "Moved");
        dir.write("Saves", "a file where the folder was");
        CaptureStdout();
        saved = ini.save_file("Saves/slot.ini", true);
        printed = GetCapturedStdout();
        EXPECT_EQ(dir.read("Saves"), "a file where the folder was");
        EXPECT_EQ(dir.read("Moved/slot.ini"), "[Old]\nk=v\n\n");
        EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"Moved", "Saves"}));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(printed, std::string("INI save failed (Saves/slot.ini): ") + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(IniSave, IniFailedSave,
                         testing::Values(FailedWrite{"BytesThatDoNotFit", "File too large"},
                                         FailedWrite{"FolderReplacedByAFile", "Not a directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save killed at any moment leaves the file it replaces whole, and what it leaves behind goes
// with a later save.
TEST_F(IniSave, SavesKilledPartWayLeaveTheOldFileWholeAndAtMostOneTemporaryFile)
{
    // Each save of the child replaces the file with the other of two texts.
    ini.write_string("Big", "data", std::string(200000, 'x'));
    std::string texts[2];
    for (int turn = 0; turn < 2; ++turn) {
        ini.write_number("Big", "turn", turn);
        std::ostringstream text;
        ini.write_text(text);
        texts[turn] = text.str();
    }
    // Half the kills come a moment after a save ended, wherever the next one has got to; the other
    // half stop the child as soon as its temporary shows, so that some kills surely come in the
    // middle of a save however fast or slow saving is on this machine.
    int kills_mid_save = 0;
    for (int kill = 0; kill < 40 || (kills_mid_save == 0 && kill < 1000); ++kill) {
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            for (int turn = 0;; turn ^= 1) {
                ini.write_number("Big", "turn", turn);
                if (!ini.save_file("slot.ini", true) || ::write(saved[1], "s", 1) != 1)
                    _exit(1);
            }
        }
        ::close(saved[1]);
        // Once it saves in a loop, any moment will do: the child is somewhere in a save or between two.
        char byte;
        EXPECT_EQ(::read(saved[0], &byte, 1), 1);
        if (kill % 2 == 0) {
            usleep(static_cast<useconds_t>(250 * (kill % 16 / 2)));
        } else {
            for (int look = 0; look < 1000000 && folder_entries(dir.path()).size() < 2; ++look) {
            }
            ::kill(child, SIGSTOP);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::close(saved[0]);
        const std::string found = dir.read("slot.ini");
        EXPECT_TRUE(found == texts[0] || found == texts[1])
            << "after kill " << kill << ": " << found.size() << " bytes";
        const std::size_t entries = folder_entries(dir.path()).size();
        EXPECT_LE(entries, 2u) << "after kill " << kill;
        kills_mid_save += entries == 2 ? 1 : 0;
    }
    EXPECT_GT(kills_mid_save, 0) << "no kill came in the middle of a save";
    ini.write_string("G", "k", "v");
    ASSERT_TRUE(ini.save_file("slot.ini", true));
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"slot.ini"});
}

// Two games started at once on one world both write its settings file: each save succeeds, and
// whoever reads the file meanwhile (a game starting) finds all of one save, never a part of one.
TEST_F(IniSave, TwoProcessesSavingTheSameFileAtOnceBothSucceedAndReadersFindItWhole)
{
    constexpr int saves = 100;
    const std::string texts[] = {"[G]\nk=" + std::string(3000, 'a') + "\n\n", "[G]\nk=" + std::string(3000, 'b') + "\n\n"};
    dir.write("slot.ini", texts[0]);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t savers[2];
    for (int which = 0; which < 2; ++which) {
        savers[which] = fork();
        ASSERT_GE(savers[which], 0);
        if (savers[which] == 0) {
            INI own("Savedata", 0, 0, 74);
            own.write_string("G", "k", std::string(3000, which == 0 ? 'a' : 'b'));
            char go;
            ::close(start[1]);
            if (::read(start[0], &go, 1) != 1)
                _exit(255);
            int failed = 0;
            for (int save = 0; save < saves; ++save)
                failed += own.save_file("slot.ini", true) ? 0 : 1;
            _exit(std::min(failed, 254));
        }
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);

    int torn = 0, reads = 0;
    int failed[2] = {-1, -1};
    for (int running = 2; running > 0;) {
        std::string read;
        ++reads;
        if (!read_file_bytes("slot.ini", read) || (read != texts[0] && read != texts[1]))
            ++torn;
        for (int which = 0; which < 2; ++which) {
            int status = 0;
            if (failed[which] < 0 && waitpid(savers[which], &status, WNOHANG) == savers[which]) {
                failed[which] = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
                --running;
            }
        }
    }
    EXPECT_EQ(failed[0], 0);
    EXPECT_EQ(failed[1], 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"slot.ini"});
}

TEST_F(IniSave, FailsWhenTheFolderCannotBeMade)
{
    dir.write("blocker", "a file where a folder should be");
    ini.write_string("G", "k", "v");
    EXPECT_FALSE(ini.save_file("blocker/slot.ini", true));
    EXPECT_EQ(dir.read("blocker"), "a file where a folder should be");
}

TEST_F(IniSave, KeepsThePermissionsOfTheFileItReplaces)
{
    dir.write("settings.ini", "[Old]\n");
    fs::permissions("settings.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ini.write_string("G", "k", "v");
    ASSERT_TRUE(ini.save_file("settings.ini", true));
    EXPECT_EQ(fs::status("settings.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(ini.save_file("fresh.ini", true));
    EXPECT_EQ(static_cast<mode_t>(fs::status("fresh.ini").permissions()), 0666 & ~mask);
}

TEST_F(IniSave, NeverWritesIntoTheWorldFolder)
{
    dir.write("World/World.ini", "[General]\nTitle=Quobb\n");
    fs::create_directory_symlink(dir.path() / "World", dir.path() / "Linked");
    ini.write_string("General", "Title", "Overwritten");
    const std::vector<std::string> refused = {
        "World/World.ini", "./World/World.ini", "world/world.ini",       "World/New.ini",
        "World/Sub/New.ini", "Linked/World.ini", (dir / "World/World.ini"), "Settings/../World/World.ini",
    };
    for (const std::string& path : refused) {
        CaptureStdout();
        EXPECT_FALSE(ini.save_file(path, true)) << path;
        std::string printed = GetCapturedStdout();
        EXPECT_NE(printed.find("INI save refused ("), std::string::npos) << path;
    }
    EXPECT_EQ(dir.read("World/World.ini"), "[General]\nTitle=Quobb\n");
    EXPECT_EQ(folder_entries(dir.path() / "World"), std::vector<std::string>{"World.ini"});

    for (const char* path : {"Worlds/x.ini", "Settings/World/x.ini", "World.ini"})
        EXPECT_TRUE(ini.save_file(path, true)) << path;
}

TEST_F(IniSave, RefusesItemsThatWouldLeaveTheirLine)
{
    dir.write("slot.ini", "[Old]\nk=v\n\n");
    const std::vector<std::pair<std::string, std::string>> items = {
        {"value", "first\n[Injected]\nk=1"}, {"key\n[Injected]", "v"}, {"[Injected]", "v"}};
    for (const auto& [key, value] : items) {
        INI object("Savedata", 0, 0, 74);
        object.write_string("Game", key, value);
        CaptureStdout();
        EXPECT_FALSE(object.save_file("slot.ini", true)) << key;
        EXPECT_EQ(GetCapturedStdout(), "INI save refused (slot.ini): an item would not read back in its own line\n");
    }
    EXPECT_EQ(dir.read("slot.ini"), "[Old]\nk=v\n\n");
}

TEST_F(IniSave, CarriageReturnInsideAValueReadsBack)
{
    ini.write_string("G", "k", "one\rtwo");
    ASSERT_TRUE(ini.save_file("slot.ini", true));
    INI loaded("Loaded", 0, 0, 1);
    CaptureStdout();
    loaded.load_file("slot.ini", false, false);
    GetCapturedStdout();
    EXPECT_EQ(loaded.read_string("G", "k", ""), "one\rtwo");
}

}  // namespace
