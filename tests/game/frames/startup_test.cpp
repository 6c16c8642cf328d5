// The start-up frame on the generated world: what it decides and what it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/data/ini_object.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame1.h"
#include "game/objects/object_types.h"
#include "tests/support/game_process.h"
#include "tests/support/game_run.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace {

class Startup : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed"; }

    // The INI object of a type in the running frame.
    static INI& ini(GameRun& game, int type_id)
    {
        return static_cast<INI&>(*game.manager().current_frame->instances_of(type_id).front());
    }

    WorldFolder world;
};

TEST_F(Startup, PassesToTheImagePreloaderWithTheGlobalsSet)
{
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    EXPECT_TRUE(game.manager().window_open);
    EXPECT_EQ(game.strings().get(GlobalString::world_folder), "./World");
    EXPECT_EQ(game.strings().get(GlobalString::platform_name), "Tarnok Windows");
    EXPECT_EQ(game.strings().get(GlobalString::save_folder), "./Settings");  // portable mode
    EXPECT_EQ(game.strings().get(GlobalString::achievement_system), "Internal");
    EXPECT_EQ(game.strings().get(GlobalString::achievements_file), "Tarnok Project - Little Hollowmere, Achievements");
    EXPECT_EQ(game.strings().get(GlobalString::scratch_text), "Tarnok Project - Little Hollowmere");
    EXPECT_EQ(game.strings().get(GlobalString::game_mode), "Game");
    EXPECT_EQ(game.strings().get(GlobalString::adventure), "Red");
    EXPECT_EQ(game.strings().get(GlobalString::tutorial), "Enabled");
    EXPECT_EQ(game.strings().get(GlobalString::error_message), "");
    EXPECT_EQ(game.values().get(GlobalValue::high_quality_graphics), 1.0);  // "Graphics" is "High Quality"
    EXPECT_EQ(game.values().get(GlobalValue::play_frame_rate), 60.0);
    EXPECT_THAT(game.output(), HasSubstr("Setting image file to: ./World/Sprites.dat"));
}

TEST_F(Startup, CreatesTheSettingsFileFromThePlatformDefaultsOnce)
{
    const std::string settings = "Settings/Settings - Tarnok Windows.ini";
    ASSERT_FALSE(fs::exists(world.root() / settings));
    {
        GameRun game(world.root());
        ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    }
    ASSERT_TRUE(fs::exists(world.root() / settings));
    std::string text = world.read(settings);
    EXPECT_THAT(text, HasSubstr("Tutorial=Enabled"));

    // A changed setting survives the next start.
    std::string changed = text;
    changed.replace(changed.find("Tutorial=Enabled"), 16, "Tutorial=Disabled");
    world.write(settings, changed);
    GameRun again(world.root());
    ASSERT_TRUE(again.run_until_frame(1, 2)) << again.output();
    EXPECT_EQ(again.strings().get(GlobalString::tutorial), "Disabled");
    EXPECT_EQ(world.read(settings), changed);
}

TEST_F(Startup, BuildsTheReversedAliases)
{
    world.write("Data/Keyboard/Tarnok Windows.ini", "[Aliases]\n32=Jump\n65=Jump\n90=Transform\nname=Odd\n");
    GameRun game(world.root());
    game.pass();  // the whole sequence runs in the first tick
    ASSERT_EQ(game.manager().current_frame->index, 1) << game.output();
    // The keyboard data reach the later frames through their store key.
    INI reader("check", 0, 0, 99);
    reader.bind_store("Keyboard Ini");
    EXPECT_EQ(reader.read_string("Reversed Aliases", "Jump", ""), "65");
    EXPECT_EQ(reader.read_string("Reversed Aliases", "Transform", ""), "90");
    EXPECT_EQ(reader.read_string("Reversed Aliases", "Odd", ""), "0");
}

TEST_F(Startup, CountsTheSoundListsAndGoesOnPastAMissingSound)
{
    world.write("World/Sounds/Sounds.ini",
                "[Files]\nMissing=no such file\n\n[Steps]\nSound 0=a\nSound 1=b\nSound 3=d\n");
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    EXPECT_THAT(game.output(), HasSubstr("no such file"));
    INI reader("check", 0, 0, 99);
    reader.bind_store("Sounds.ini");
    EXPECT_EQ(reader.read_string("Steps", "Sound Files", ""), "2");
}

// "Count Sound Files" runs without a count, until a pass stops it: a pass that finds no sounds
// holder stops it too, where it would otherwise run on some two thousand million times.
TEST_F(Startup, CountingSoundFilesWithoutTheSoundsHolderEndsAtOnce)
{
    GameRun game(world.root());
    auto& startup = static_cast<Frame1&>(*game.manager().current_frame);
    startup.instances_of(SoundsIni_7::type_id).clear();
    int passes = 0;
    startup.run_fast_loop(FastLoop::count_sound_files, INT_MAX, [&] {
        ++passes;
        startup.loop_count_sound_files();
    });
    EXPECT_EQ(passes, 1);
    EXPECT_THAT(game.output(), Not(HasSubstr("Sound Files")));
}

// A world without a sounds file has no sound lists to count: the start-up goes on.
TEST_F(Startup, AWorldWithoutASoundsFileStarts)
{
    world.remove("World/Sounds/Sounds.ini");
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    EXPECT_THAT(game.output(), HasSubstr("INI load failed (./World/Sounds/Sounds.ini) with code -1\n"));
}

// "Portable Mode" other than 0 and 1 leaves the save folder as it was, empty after the defaults,
// which would put the settings at the root of the file system: the game keeps them in the working
// directory instead.
TEST_F(Startup, AnotherPortableModeKeepsTheFilesInTheWorkingDirectory)
{
    const std::string at_the_root = "/Settings - Tarnok Windows.ini";
    const bool root_had_settings = fs::exists(at_the_root);
    for (const char* mode : {"2", "-1", "0.5", "1e9"}) {
        SCOPED_TRACE(mode);
        world.remove("Settings - Tarnok Windows.ini");
        world.write("Game.ini", std::string("[General]\nPortable Mode=") + mode + "\n");
        GameRun game(world.root());
        ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
        EXPECT_EQ(game.strings().get(GlobalString::save_folder), ".");
        EXPECT_TRUE(fs::exists(world.root() / "Settings - Tarnok Windows.ini"));
        EXPECT_FALSE(fs::exists(world.root() / "Settings"));
    }
    EXPECT_EQ(fs::exists(at_the_root), root_had_settings);
    if (!root_had_settings)
        fs::remove(at_the_root);  // what a failure of this test left there
}

// A path that "Game.ini" names stays below the data folder; without a usable one the world keeps
// its files in a folder named after its title, never loose in the data folder itself.
TEST_F(Startup, ThePerUserFolderLiesBelowTheDataFolder)
{
    const std::string data = std::getenv("XDG_DATA_HOME");
    struct Case {
        const char* named;   // null: no entry for the platform
        const char* folder;  // below $XDG_DATA_HOME
        bool refused;        // one line says so
    } cases[] = {{"Tarnok\\Little Hollowmere", "/Tarnok/Little Hollowmere", false},
                 {"../../escape", "/Little Hollowmere", true},
                 {"/etc", "/Little Hollowmere", true},
                 {nullptr, "/Little Hollowmere", false},
                 {"", "/Little Hollowmere", false},
                 {".\\", "/Little Hollowmere", false}};
    for (const Case& c : cases) {
        const std::string named = c.named ? c.named : "(none)";
        SCOPED_TRACE(named);
        world.write("Game.ini", std::string("[General]\nPortable Mode=0\n\n[Application Data Paths]\n") +
                                    (c.named ? std::string("Tarnok Windows=") + c.named + "\n" : ""));
        GameRun game(world.root());
        ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
        EXPECT_EQ(game.strings().get(GlobalString::save_folder), data + c.folder);
        EXPECT_TRUE(fs::exists(game.strings().get(GlobalString::save_folder) + "/Settings - Tarnok Windows.ini"));
        EXPECT_FALSE(fs::exists(data + "/Settings - Tarnok Windows.ini"));
        if (c.refused)
            EXPECT_THAT(game.output(), HasSubstr("Ignoring application data path outside the data folder: " + named +
                                                 "; using " + data + "/Little Hollowmere\n"));
        else
            EXPECT_THAT(game.output(), Not(HasSubstr("Ignoring application data path")));
    }
}

// The game saves into "AUTHOR - TITLE, <adventure>.ini" and the start-up looks for the slots Red,
// Green and Blue: a saved slot gives the world's "Return Game Mode", none its "Default Game Mode".
// The demo world's adventure is Red, so the slot that its game writes is one that is found.
TEST_F(Startup, ASavedSlotChoosesTheReturnGameMode)
{
    world.write("World/World.ini", "[General]\nTitle=Little Hollowmere\nAuthor=Tarnok Project\nDefault Game Mode=New\n"
                                   "Return Game Mode=Game\nDefault Adventure=Red\n");
    struct Case {
        const char* slot;  // null: none written
        const char* mode;
    } cases[] = {{nullptr, "New"}, {"Red", "Game"}, {"Blue", "Game"}, {"Main", "New"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot ? c.slot : "no slot");
        fs::remove_all(world.root() / "Settings");
        if (c.slot)
            world.write(std::string("Settings/Tarnok Project - Little Hollowmere, ") + c.slot + ".ini",
                        "[General]\nX Room=1\n");
        GameRun game(world.root());
        ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
        EXPECT_EQ(game.strings().get(GlobalString::game_mode), c.mode);
        EXPECT_EQ(game.strings().get(GlobalString::adventure), "Red");
    }
}

struct UnkeptSettings {
    const char* name;
    const char* blocker;                // what stands where the settings should be written
    std::vector<std::string> printed;  // every line that names the settings file, in order
};

void PrintTo(const UnkeptSettings& c, std::ostream* out)
{
    *out << c.name;
}

class StartupSettings : public Startup, public testing::WithParamInterface<UnkeptSettings> {};

std::vector<std::string> lines_naming(const std::string& output, const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);)
        if (line.find(file) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Tried as a new user would meet it: the defaults are used, and the game says so; a save that
// fails names the file in one line.
TEST_P(StartupSettings, KeepsTheDefaultsInMemoryWhenTheFileCannotBeWrittenOrRead)
{
    const UnkeptSettings& c = GetParam();
    if (std::string(c.blocker) == "file")
        world.write("Settings", "a file where the folder should be");
    else
        fs::create_directories(world.root() / "Settings/Settings - Tarnok Windows.ini");
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    EXPECT_EQ(lines_naming(game.output(), "Settings - Tarnok Windows.ini"), c.printed) << game.output();
    EXPECT_EQ(game.values().get(GlobalValue::high_quality_graphics), 1.0);  // "Graphics" is "High Quality"
    INI reader("check", 0, 0, 99);
    reader.bind_store("Settings.ini");  // what the later frames see
    EXPECT_EQ(reader.read_string("General", "Window Mode", ""), "Windowed");
    EXPECT_EQ(reader.read_string("Sound", "Music Volume", ""), "70");
    EXPECT_TRUE(reader.group_exists("Controls"));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupSettings,
    testing::Values(
        UnkeptSettings{"FolderCannotBeMade",
                       "file",
                       {"INI save failed (./Settings/Settings - Tarnok Windows.ini): Not a directory"}},
        UnkeptSettings{"FileCannotBeRead",
                       "folder",
                       {"Loading ./Settings/Settings - Tarnok Windows.ini (Settings.ini)",
                        "INI load failed (./Settings/Settings - Tarnok Windows.ini) with code -1",
                        "Settings file ./Settings/Settings - Tarnok Windows.ini cannot be read: the default settings "
                        "are used and will not be kept this time"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, AMissingHolderIsReportedAndTheSequenceDoesNothing)
{
    GameRun game(world.root());
    // The keyboard's holder is gone before the first tick.
    game.manager().current_frame->instances_of(KeyboardIni_5::type_id).clear();
    game.pass();
    EXPECT_THAT(game.output(), HasSubstr("Fatal error: invalid instance count"));
    EXPECT_EQ(game.manager().current_frame->index, 0);
    EXPECT_FALSE(game.manager().window_open);
    EXPECT_THAT(game.output(), Not(HasSubstr("Loading ./Game.ini")));
}

// Without a sound device: the sound library's own complaints stay quiet and the game says that it
// goes on without sound. ALSA is asked for a device that no machine has, and the world stops at its
// first start-up check, so the program ends at once.
TEST_F(Startup, WithoutASoundDeviceTheGameSaysItGoesOnSilently)
{
    world.write("no-sound.conf", "[alsa]\ndevice = tarnok-no-such-device\n");
    world.write("World/World.ini", "[General]\nTitle=Cave\n");
    ProgramResult result = run_program(
        world.root(), 60, "-u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa ALSOFT_CONF='" + (world.root() / "no-sound.conf").string() + "'");
    EXPECT_EQ(result.exit_code, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Device open failed\nNo sound device: the game goes on without sound\n"));
    EXPECT_THAT(result.output, Not(HasSubstr("ALSA lib")));
    EXPECT_THAT(result.output, Not(HasSubstr("AL lib")));
    EXPECT_THAT(result.output, HasSubstr("Error: Invalid title or author!"));
}

// Ctrl+C in the terminal that started the game quits it while it plays.
TEST_F(Startup, CtrlCInItsTerminalQuitsThePlayingGame)
{
    GameProcess game(world.root());
    ASSERT_TRUE(game.wait_for_output("Little Hollowmere: starting in room 0,0")) << game.output();
    game.signal(SIGINT);
    game.wait_until_ended();
    EXPECT_TRUE(WIFSIGNALED(game.status()) && WTERMSIG(game.status()) == SIGINT) << game.output();
}

struct BrokenWorld {
    const char* name;
    const char* file;      // written (or removed when contents is null)
    const char* contents;
    const char* message;
};

class StartupCheck : public Startup, public testing::WithParamInterface<BrokenWorld> {};

// The checks run before the window opens: the program prints the message and ends with code 1.
TEST_P(StartupCheck, StopsWithItsMessageAndExitCodeOne)
{
    const BrokenWorld& broken = GetParam();
    if (broken.contents)
        world.write(broken.file, broken.contents);
    else
        world.remove(broken.file);
    ProgramResult result = run_program(world.root(), 60);
    EXPECT_EQ(result.exit_code, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr(broken.message));
    EXPECT_FALSE(fs::exists(world.root() / "Settings/Settings - Tarnok Windows.ini") &&
                 std::string(broken.message) == "Error: Invalid platform!");
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupCheck,
    testing::Values(
        BrokenWorld{"FullStopInAuthor", "World/World.ini", "[General]\nTitle=Cave\nAuthor=A.B.\n",
                    "Error: Invalid title or author!"},
        BrokenWorld{"ColonInTitle", "World/World.ini", "[General]\nTitle=Cave: Part 2\nAuthor=Someone\n",
                    "Error: Invalid title or author!"},
        BrokenWorld{"EmptyAuthor", "World/World.ini", "[General]\nTitle=Cave\n", "Error: Invalid title or author!"},
        BrokenWorld{"NoPlatformDefaults", "Data/Default Settings/Tarnok Windows.ini", nullptr,
                    "Error: Invalid platform!"},
        BrokenWorld{"UnsupportedAchievements", "World/Achievements/Achievements.ini", "[General]\nOther Title=x\n",
                    "Error: The achievement system is unsupported!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
