// The game on copies of the demo world in which one Ogg file is hostile, every page checksum
// right: the world's own drone with a codebook added whose decoding tables overflow the stack, the
// drone with 224 books that take a gigabyte and tens of seconds to build, and a file on which
// vorbisfile's open never returns. Each is tried as the first room's music (made anew every tick
// while it does not play) and as the drone of the ambiance (registered for four ambiance slots at
// start). The game plays on, its ticks keep coming, and one line names the file, the next one the
// check's reason with the file's name again.
#include <gmock/gmock.h>

#include <string>

#include "tests/engine/audio/sound_fixtures.h"
#include "tests/game/play/play_session.h"
#include "tests/support/occurrences.h"
#include "tests/support/test_name.h"

namespace {

constexpr const char* drone_file = "World/Ambiance/Drone.ogg";
// Long after the first room's music was first asked for.
constexpr int ticks_of_play = 600;

struct HostileFile {
    const char* what;
    std::string (*bytes)(const WorldFolder&);
    const char* reason;  // the start of the check's reason
};

struct Use {
    const char* as;
    const char* file;
    const char* named;  // the file, as the game names it
};

void PrintTo(const HostileFile& file, std::ostream* out)
{
    *out << file.what;
}

void PrintTo(const Use& use, std::ostream* out)
{
    *out << use.as;
}

const HostileFile hostile_files[] = {
    {"a codebook too large for the stack",
     [](const WorldFolder& world) { return with_codebooks_added(world.read(drone_file), 1, 20); },
     "its Vorbis setup is too large to decode"},
    {"codebooks that take a gigabyte",
     [](const WorldFolder& world) { return with_codebooks_added(world.read(drone_file), 224, 19); },
     "its Vorbis setup is too large to decode"},
    {"an open that never returns", [](const WorldFolder&) { return ogg_whose_open_never_returns(); }, "decoding it takes too long"},
};

const Use uses[] = {
    {"as the music", "World/Music/Hollow Theme.ogg", "./World/Music/Hollow Theme.ogg"},
    {"as the ambiance", drone_file, "./World/Ambiance/Drone.ogg"},
};

class HostileOggFiles : public testing::TestWithParam<std::tuple<HostileFile, Use>> {};

TEST_P(HostileOggFiles, LeaveTheGamePlayingAndAreNamedOnce)
{
    const auto& [hostile, use] = GetParam();
    WorldFolder world;
    const std::string bytes = hostile.bytes(world);
    ASSERT_FALSE(bytes.empty()) << "the world's drone is laid out otherwise";
    world.write(use.file, bytes);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    const int first_playable_tick = play.tick_count();
    play.ticks(ticks_of_play);

    EXPECT_TRUE(play.playing());
    EXPECT_EQ(play.room(), "0,0");
    EXPECT_EQ(play.tick_count(), first_playable_tick + ticks_of_play);
    const std::string& output = play.run().output();
    const std::string named = "Could not load sound '" + std::string(use.named) + "'\n";
    EXPECT_EQ(occurrences(output, "Could not load sound"), 1) << output;
    EXPECT_EQ(occurrences(output, named), 1) << output;
    EXPECT_EQ(occurrences(output, named + "Ogg file check of '" + use.named + "': " + hostile.reason), 1) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileOggFiles,
                         testing::Combine(testing::ValuesIn(hostile_files), testing::ValuesIn(uses)),
                         [](const auto& info) {
                             return test_name(std::string(std::get<0>(info.param).what) + " " +
                                              std::get<1>(info.param).as);
                         });

}  // namespace
