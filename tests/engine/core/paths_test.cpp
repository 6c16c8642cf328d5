/*
 * Checks the path helpers: the fixed folders, cutting and creating folders, finding files whatever
 * the case or separator of the name, and judging whether a path leaves its folder. Tests that
 * touch the disk work in a TempDir, and those with relative paths first make it the working
 * directory. The path tests mix '/' and '\', since both have to count as separators on a system
 * where only the first one is native.
 */
#include "engine/core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, PlatformAndApplicationFolder)
{
    EXPECT_EQ(get_platform_name(), "Tarnok Windows");
    EXPECT_EQ(get_application_folder(), "./");
    EXPECT_EQ(line_break, "\r\n");
}

// Sets or, for a null value, unsets a variable for the length of a scope and puts the earlier
// state back at its end. Objects in one scope are undone in reverse order.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied, since the pointer from getenv may no longer hold after setenv.
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one that was set to an empty string, which old_ alone
    // can't.
    bool had_ = false;
};

TEST(Paths, AppdataFolderFollowsXdg)
{
    {
        EnvironmentVariable data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(appdata_folder(), "/srv/data");
    }
    {
        // HOME is consulted only when XDG_DATA_HOME gives no usable folder.
        EnvironmentVariable data("XDG_DATA_HOME", nullptr);
        EnvironmentVariable home("HOME", "/home/quobb");
        EXPECT_EQ(appdata_folder(), "/home/quobb/.local/share");
    }
    {
        // A relative XDG_DATA_HOME is ignored as if it were unset.
        EnvironmentVariable data("XDG_DATA_HOME", "relative/not/allowed");
        EnvironmentVariable home("HOME", "/home/quobb");
        EXPECT_EQ(appdata_folder(), "/home/quobb/.local/share");
    }
}

struct RemoveFileNameCase {
    const char* name;
    const char* path;
    // Whether the separator before the removed name goes too.
    bool strip;
    const char* result;
};

class RemoveFileName : public testing::TestWithParam<RemoveFileNameCase> {};

TEST_P(RemoveFileName, CutsAfterTheLastSeparator)
{
    PathBuffer buffer(GetParam().path);
    buffer.remove_file_name(GetParam().strip);
    EXPECT_EQ(buffer.str(), GetParam().result);
}

// A root keeps its separator even when stripping, because "D:" or an empty string would no longer
// name the root folder. A trailing separator is not an empty file name: "x/y/" loses "y/" and then
// the separator, leaving "x". For a network path, the server without a share is no folder, so
// nothing is left.
INSTANTIATE_TEST_SUITE_P(PathBuffer, RemoveFileName,
    testing::Values(RemoveFileNameCase{"FileInAFolder", "./Settings/Save 1.ini", true, "./Settings"},
                    RemoveFileNameCase{"KeepingTheSeparator", "./Settings/Save 1.ini", false, "./Settings/"},
                    RemoveFileNameCase{"Backslashes", "D:\\Data\\x.ini", true, "D:\\Data"},
                    RemoveFileNameCase{"DriveRootKeepsItsSeparator", "D:\\x.ini", true, "D:\\"},
                    RemoveFileNameCase{"FileNameAlone", "file.ini", true, ""},
                    RemoveFileNameCase{"TrailingSeparator", "x/y/", true, "x"},
                    RemoveFileNameCase{"RootKeepsItsSlash", "/x.ini", true, "/"},
                    RemoveFileNameCase{"RootAlone", "/", true, ""},
                    RemoveFileNameCase{"FileOnANetworkShare", "\\\\server\\share\\file", true,
                                       "\\\\server\\share"},
                    RemoveFileNameCase{"NetworkServerAlone", "\\\\server\\file", true, ""},
                    RemoveFileNameCase{"Empty", "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, CreateDirectoriesMakesEveryMissingParent)
{
    TempDir dir;
    EXPECT_TRUE(create_directories(dir / "x/y/z"));
    EXPECT_TRUE(fs::is_directory(dir / "x/y/z"));
    EXPECT_TRUE(create_directories(dir / "x/y/z"));  // already there
    EXPECT_TRUE(create_directories(dir / "x\\w\\"));  // '\' separates too, a trailing one is ignored
    EXPECT_TRUE(fs::is_directory(dir / "x/w"));
    dir.write("file", "data");
    // A path that exists but is a file fails, and so does one that would need a folder below that
    // file.
    EXPECT_FALSE(create_directories(dir / "file"));
    EXPECT_FALSE(create_directories(dir / "file/below"));
    EXPECT_FALSE(create_directories(""));
}

TEST(Paths, CreateParentDirectoriesForASaveFile)
{
    TempDir dir;
    create_parent_directories(dir / "Settings/Saves/Slot 1.ini");
    EXPECT_TRUE(fs::is_directory(dir / "Settings/Saves"));
    // The last part is taken as the file's name and must not be made into a folder.
    EXPECT_FALSE(fs::exists(dir / "Settings/Saves/Slot 1.ini"));
}

TEST(Paths, ConvertPathResolvesCaseInsensitively)
{
    TempDir dir;
    dir.write("World/Sounds/Bell.wav", "x");
    // Declared after dir, so the old working directory is restored before the temporary folder
    // goes away.
    ScopedWorkingDirectory cwd(dir.path());
    EXPECT_EQ(convert_path("World\\Sounds\\Bell.wav"), "World/Sounds/Bell.wav");
    // The leading "./" is kept, while each part after it takes the spelling found on the disk.
    EXPECT_EQ(convert_path("./world/SOUNDS/bell.WAV"), "./World/Sounds/Bell.wav");
    EXPECT_EQ(convert_path(dir / "WORLD/sounds/BELL.wav"), dir / "World/Sounds/Bell.wav");
    // A missing part is kept as written, and so is everything after it.
    EXPECT_EQ(convert_path("world/Missing/bell.wav"), "World/Missing/bell.wav");
    EXPECT_EQ(convert_path(""), "");
}

struct ResolvedCase {
    const char* name;
    const char* path;
    const char* resolved;
};

class ConvertPath : public testing::TestWithParam<ResolvedCase> {};

// A name made on Windows that climbs out of a folder reaches its neighbour there even when the
// folder it climbs out of does not exist; "." and a doubled separator name no folder there.
TEST_P(ConvertPath, ReadsAMissingPathAsWindowsDoes)
{
    TempDir dir;
    dir.write("World/Sounds/Bell.wav", "x");
    ScopedWorkingDirectory cwd(dir.path());
    EXPECT_EQ(convert_path(GetParam().path), GetParam().resolved);
}

// A climb removes the part before it, so in "World/Music/Deeper/../../Sounds" the two climbs take
// away Deeper and Music. Once no part is left, further climbs are kept: in "World/../../outside"
// the first removes World and the second stays, giving "../outside".
INSTANTIATE_TEST_SUITE_P(
    Paths, ConvertPath,
    testing::Values(ResolvedCase{"ClimbOutOfAMissingFolder", "./World/Music/../Sounds/Bell.wav",
                                 "./World/Sounds/Bell.wav"},
                    ResolvedCase{"Backslashes", "world\\music\\..\\sounds\\bell.wav", "World/Sounds/Bell.wav"},
                    ResolvedCase{"TwoClimbs", "World/Music/Deeper/../../Sounds/Bell.wav", "World/Sounds/Bell.wav"},
                    ResolvedCase{"ClimbOutOfAFile", "./World/Sounds/Bell.wav/..", "./World/Sounds"},
                    ResolvedCase{"DotBeforeAClimb", "./World/Music/./../Sounds/Bell.wav", "./World/Sounds/Bell.wav"},
                    ResolvedCase{"DoubledSeparatorBeforeAClimb", "./World/Music//../Sounds/Bell.wav",
                                 "./World/Sounds/Bell.wav"},
                    ResolvedCase{"DotsAndDoubledBackslashes", "World\\Music\\.\\\\..\\.\\Sounds\\Bell.wav",
                                 "World/Sounds/Bell.wav"},
                    ResolvedCase{"DotsAndDoubledSeparatorsLookedUp", "./world/./sounds//bell.wav",
                                 "./World/Sounds/Bell.wav"},
                    ResolvedCase{"TrailingSeparatorKept", "world//sounds/", "World/Sounds/"},
                    // A climb above where the path starts stays as written.
                    ResolvedCase{"ClimbAboveTheStart", "./../World/x", "./../World/x"},
                    ResolvedCase{"ClimbAtTheStart", "../outside", "../outside"},
                    ResolvedCase{"ClimbOutOfTheStart", "World/../../outside", "../outside"},
                    ResolvedCase{"ClimbOutThroughADot", "World/Music/./../../../outside", "../outside"},
                    ResolvedCase{"ClimbOutThroughDoubledSeparators", "World//Music//..//..//../outside", "../outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paths, FileIsReadable)
{
    TempDir dir;
    dir.write("Game.ini", "[General]\n");
    EXPECT_TRUE(file_is_readable(dir / "Game.ini"));
    // The lookup ignores case, so this finds Game.ini.
    EXPECT_TRUE(file_is_readable(dir / "GAME.INI"));
    EXPECT_FALSE(file_is_readable(dir / "Missing.ini"));
}

TEST(Paths, DeleteFileReportsFailure)
{
    TempDir dir;
    dir.write("old.ini", "x");
    testing::internal::CaptureStdout();
    delete_file(dir / "old.ini");
    delete_file("no\\such\\file.ini");
    // The message repeats the path as it was passed, with its backslashes. The comparison is
    // exact, so it also shows that the successful deletion prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not remove no\\such\\file.ini\n");
    EXPECT_FALSE(fs::exists(dir / "old.ini"));
}

TEST(Paths, ContainedRelativePaths)
{
    EXPECT_TRUE(is_contained_relative_path("Vextil\\Quobb Hollowmere"));
    // Two dots inside a name are no climb; only a part that is exactly ".." counts.
    EXPECT_TRUE(is_contained_relative_path("a/b..c/d"));
    EXPECT_FALSE(is_contained_relative_path("/etc"));
    EXPECT_FALSE(is_contained_relative_path("\\root"));
    EXPECT_FALSE(is_contained_relative_path("C:\\Games"));
    // The first climb cancels a and the second leaves the starting folder.
    EXPECT_FALSE(is_contained_relative_path("a/../../b"));
    EXPECT_FALSE(is_contained_relative_path("..\\up"));
    // An empty path names nothing and is refused.
    EXPECT_FALSE(is_contained_relative_path(""));
}

struct FolderCase {
    const char* folder;
    const char* path;
    // Whether path, joined to folder, still ends in the folder or below it. What counts is where
    // it ends, so a path may leave on the way and come back.
    bool inside;
};

class StaysInsideFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(StaysInsideFolder, OnlyALeadOutOfTheFolderCounts)
{
    const FolderCase& c = GetParam();
    // The folder and path are printed because the cases of this suite have no names.
    EXPECT_EQ(stays_inside_folder(c.folder, c.path), c.inside) << c.folder << " + " << c.path;
}

// "Music/../../World/Sounds/a.wav" cancels Music, climbs out of World and enters it again, so it
// is inside. "../up" with "x/../../up/y" works the same way. The folder must match as a whole
// name, so World2 is outside World. Case counts here, unlike in convert_path, so "world" is
// outside too.
INSTANTIATE_TEST_SUITE_P(
    Paths, StaysInsideFolder,
    testing::Values(FolderCase{"./World", "Music/Theme.ogg", true},
                    FolderCase{"./World", "Music/../Ambiance/Drone.ogg", true},  // into a neighbour
                    FolderCase{"./World", "Music\\..\\Ambiance\\Drone.ogg", true},
                    FolderCase{"./World", "Items/Inventory (../../Red).ini", true},  // "Inventory (.." goes first
                    FolderCase{"./World", "Music/..", true},                         // the folder itself
                    FolderCase{"./World", "Music/.ogg", true},
                    FolderCase{"./World", "Music//etc/passwd", true},                // joined below it
                    FolderCase{"./World", "Music/../../World/Sounds/a.wav", true},   // out and back in
                    FolderCase{"./World", "Music/./../Sounds/Bell.wav", true},       // "." is no folder
                    FolderCase{"./World", "Music//../Sounds/Bell.wav", true},        // nor is "//"
                    FolderCase{"./World", "Music/./../../Game.ini", false},
                    FolderCase{"./World", "Music//..//../Game.ini", false},
                    FolderCase{"./World", "Music\\.\\..\\..\\Game.ini", false},
                    FolderCase{"./World", "Music/../../Game.ini", false},
                    FolderCase{"./World", "Music/../../../../etc/passwd", false},
                    FolderCase{"./World", "Music\\..\\..\\x.ogg", false},
                    FolderCase{"./World", "../World2/x.ogg", false},                 // a folder that only begins alike
                    FolderCase{"./World", "Music/../../world/x.ogg", false},         // spelt otherwise: another folder
                    FolderCase{"/home/p/World", "a/../../World/b", true},
                    FolderCase{"/home/p/World", "../../x", false},
                    FolderCase{".", "Data/x.png", true},
                    FolderCase{".", "../x.png", false},
                    FolderCase{"./", "a/../../x", false},
                    FolderCase{"../up", "x/../../up/y", true},
                    FolderCase{"../up", "../../x", false}));

}  // namespace
