// The game on copies of the demo world whose first room's music cannot play: its file is damaged
// inside (the Vorbis decoder would divide by zero, wherever vorbisfile meets the damage), missing,
// not named at all (".ogg" in the music folder), or outside the world. The game plays on without
// music, makes the track anew every tick, and names the file that cannot be loaded, or the name it
// refuses, once. Music whose file cannot be sought plays once, as far as it decodes, and stays
// silent as playing; music cut in a later page plays what decodes again and again; each is named
// once with what plays. A track kept in step with a longer one is sought past its own end: the
// seek fails, and it plays on. A name that leads into another folder of the world plays that file,
// also through a "." or a doubled separator.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/media.h"
#include "engine/audio/ogg_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/game/play/play_session.h"
#include "tests/support/occurrences.h"
#include "tests/support/test_name.h"

namespace {

constexpr const char* music_file = "World/Music/Hollow Theme.ogg";
constexpr const char* music_definitions = "World/Music/Music.ini";
constexpr const char* named_music = "Could not load sound './World/Music/Hollow Theme.ogg'\n";
constexpr int music_channel = 9;  // the first music channel, counted from 1
// Long after the first room's music was first asked for, and tried again every tick since.
constexpr int ticks_of_play = 600;

// The 7 KB file that ended the game a second into the first room: its pages are whole, but one
// codebook of its setup makes no whole prefix code, and the Vorbis decoder divides by zero on its
// audio. The Ogg fuzz harness found it, and replays it with its other finds.
constexpr const char* damaged_music = TARNOK_SOURCE_ROOT "/tests/fuzz/crashes/ogg/division-by-zero-in-residue";

void damage_the_music(const WorldFolder& world)
{
    std::ifstream file(damaged_music, std::ios::binary);
    ASSERT_TRUE(file) << damaged_music;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    world.write(music_file, bytes.str());
}

// A file of one whole stream whose last packet holds a second stream, damaged as the file above.
// Read page by page it is sound; vorbisfile, looking for the last page from 64 KB before the end,
// meets the second stream and takes it for a second link.
void hide_a_damaged_stream_in_the_music(const WorldFolder& world)
{
    const std::string file = ogg_with_stream_in_last_packet(damaged_stream(2));
    ASSERT_FALSE(file.empty()) << "the encoder's stream is laid out otherwise";
    world.write(music_file, file);
}

void remove_the_music(const WorldFolder& world)
{
    world.remove(music_file);
}

void name_music_file(const WorldFolder& world, const std::string& file)
{
    const std::string named = "File=Hollow Theme\n";
    std::string definitions = world.read(music_definitions);
    const std::size_t at = definitions.find(named);
    ASSERT_NE(at, std::string::npos) << definitions;
    world.write(music_definitions, definitions.replace(at, named.size(), "File=" + file + "\n"));
}

void name_no_music_file(const WorldFolder& world)
{
    name_music_file(world, "");
}

void name_a_file_outside_the_world(const WorldFolder& world)
{
    name_music_file(world, "../../../../etc/passwd");
}

struct MusicCase {
    const char* what;
    void (*change)(const WorldFolder&);
    const char* named;  // the one line that names the file or the refused name
    bool tried;         // the file is tried, and fails, at every tick
};

void PrintTo(const MusicCase& c, std::ostream* out)
{
    *out << c.what;
}

class MusicThatCannotPlay : public testing::TestWithParam<MusicCase> {};

TEST_P(MusicThatCannotPlay, LeavesTheGamePlayingInSilenceAndIsNamedOnce)
{
    const MusicCase& c = GetParam();
    WorldFolder world;
    ASSERT_NO_FATAL_FAILURE(c.change(world));
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    play.ticks(ticks_of_play);

    EXPECT_TRUE(play.playing());
    EXPECT_EQ(play.room(), "0,0");
    EXPECT_TRUE(play.game_frame().media->channel(music_channel - 1)->is_free());
    const std::string& output = play.run().output();
    EXPECT_THAT(output, testing::HasSubstr("New Music Group: Hollow\n"));
    EXPECT_EQ(occurrences(output, "Could not load sound") + occurrences(output, "Refusing"), 1) << output;
    EXPECT_EQ(occurrences(output, c.named), 1);
    // Each try to play the file says so; a refused name leaves no file to try.
    if (c.tried)
        EXPECT_GE(occurrences(output, "Play External on 9 "), ticks_of_play / 2) << "the track is not made anew";
    else
        EXPECT_EQ(occurrences(output, "Play External on "), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatCannotPlay,
    testing::Values(MusicCase{"a damaged file", damage_the_music, named_music, true},
                    MusicCase{"a damaged stream inside the last packet", hide_a_damaged_stream_in_the_music,
                              named_music, true},
                    MusicCase{"a missing file", remove_the_music, named_music, true},
                    MusicCase{"no file named", name_no_music_file, "Could not load sound './World/Music/.ogg'\n", true},
                    MusicCase{"a file outside the world", name_a_file_outside_the_world,
                              "Refusing a path outside the world folder: ../../../../etc/passwd\n", false}),
    [](const auto& info) { return test_name(info.param.what); });

constexpr const char* music_named = "Ogg file './World/Music/Hollow Theme.ogg' is ";

// The seconds that the line naming the music says play of it; -1 when no such line was printed.
double seconds_named_to_play(const std::string& output, const std::string& fault)
{
    const std::string named = music_named + fault + ": ";
    const std::size_t at = output.find(named);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + named.size()));
}

// The world's music cut short or garbled from halfway through its first page of sound (the copy
// broken off at some 5,700 of its 14,506 bytes; at 7,000 it is still that page), or with its last
// page's position gone. Each passes the Ogg check, as what there is of it decodes, but cannot be sought:
// the track plays what decodes once (nothing, or all of it) and then stays silent as playing,
// so it is neither made anew nor named again. Each seek to the start says "Seek failed": the
// play's and the loop's. The file is named once, with the seconds it played.
struct UnseekableCase {
    const char* what;
    std::string (*change)(const std::string&);
    bool decodes;       // all of its sound decodes, else none
    const char* fault;  // as the line names it
};

void PrintTo(const UnseekableCase& c, std::ostream* out)
{
    *out << c.what;
}

class MusicThatCannotBeSought : public testing::TestWithParam<UnseekableCase> {};

TEST_P(MusicThatCannotBeSought, PlaysOnceAndIsNamedOnce)
{
    WorldFolder world;
    const std::string whole = world.read(music_file);
    const double seconds = TarnokAudio::OggDecoder(file_holding(whole)).seconds_in_all();
    const std::string bytes = GetParam().change(whole);
    ASSERT_FALSE(bytes.empty()) << "the world's music is laid out otherwise";
    world.write(music_file, bytes);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    SoundChannel& music = *play.game_frame().media->channel(music_channel - 1);
    ASSERT_TRUE(play.tick_until([&] { return !music.is_free(); }, 300)) << "the music never started";
    play.ticks(500);
    const std::size_t named_by = play.run().output().size();
    const double stands_at = music.position_ms();
    // Where its sound ends: the music played it once.
    EXPECT_NEAR(stands_at, GetParam().decodes ? 1000 * seconds : 0.0, 50.0);
    play.ticks(1000);

    EXPECT_TRUE(play.playing());
    EXPECT_FALSE(music.is_free()) << "the track has ended, to be made anew";
    EXPECT_EQ(music.position_ms(), stands_at);
    const std::string& output = play.run().output();
    EXPECT_EQ(occurrences(output, "Seek failed\n"), 2) << output;
    EXPECT_EQ(occurrences(output, music_named), 1) << output;
    EXPECT_NEAR(1000 * seconds_named_to_play(output, GetParam().fault), stands_at, 50.0) << output;
    EXPECT_EQ(occurrences(output, "Play External on "), 1) << output;
    EXPECT_EQ(occurrences(output, "Could not load sound"), 0) << output;
    // In the last 1,000 ticks nothing but the timing lines.
    std::istringstream later(output.substr(named_by));
    for (std::string line; std::getline(later, line);)
        EXPECT_TRUE(line.starts_with("Framerate: ") || line.starts_with("Event update took ") ||
                    line.starts_with("Draw took "))
            << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatCannotBeSought,
    testing::Values(UnseekableCase{"cut short", cut_in_first_sound_page, false, "cut short"},
                    UnseekableCase{"garbled from halfway", garbled_from_first_sound_page, false, "damaged"},
                    UnseekableCase{"a last page at position 0", with_last_page_at_zero, true, "damaged"}),
    [](const auto& info) { return test_name(info.param.what); });

// The world's music broken off halfway through its second or third page of sound (the copy cut at
// about 10,000 or 13,300 of its 14,506 bytes). The pages before decode and can be sought: the
// track plays them again and again, as far as they reach, and the file is named once with the
// seconds that play. No seek fails.
struct CutCase {
    const char* what;
    std::size_t page;  // of sound, 0 for the first
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.what;
}

class MusicCutInALaterPage : public testing::TestWithParam<CutCase> {};

TEST_P(MusicCutInALaterPage, PlaysWhatDecodesAgainAndAgainAndIsNamedOnce)
{
    WorldFolder world;
    const std::string cut = cut_in_sound_page(world.read(music_file), GetParam().page);
    ASSERT_FALSE(cut.empty()) << "the world's music is laid out otherwise";
    world.write(music_file, cut);
    // What the whole pages before the cut hold, as their last one says.
    const double seconds = TarnokAudio::OggDecoder(file_holding(cut)).seconds_in_all();
    ASSERT_GT(seconds, 0.5);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    SoundChannel& music = *play.game_frame().media->channel(music_channel - 1);
    ASSERT_TRUE(play.tick_until([&] { return !music.is_free(); }, 300)) << "the music never started";
    double furthest = 0, last = 0;
    int returns = 0;
    for (int tick = 0; tick < 900; ++tick) {
        play.tick();
        ASSERT_FALSE(music.is_free()) << "tick " << tick;
        const double position = music.position_ms();
        furthest = std::max(furthest, position);
        returns += position < last - 500;
        last = position;
    }

    // Fifteen seconds: the start again after each time through what plays.
    EXPECT_GE(returns, static_cast<int>(15 / (seconds + 0.2)));
    // A looping stream counts from the start again once the buffer that ends the sound is played,
    // which the pass after it sees: an eighth of a second later at most.
    EXPECT_GE(furthest, 1000 * seconds - 50);
    EXPECT_LE(furthest, 1000 * seconds + 150);
    const std::string& output = play.run().output();
    EXPECT_EQ(occurrences(output, music_named), 1) << output;
    EXPECT_NEAR(seconds_named_to_play(output, "cut short"), seconds, 0.005) << output;
    EXPECT_EQ(occurrences(output, "Seek failed"), 0) << output;
    EXPECT_EQ(occurrences(output, "Play External on "), 1) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicCutInALaterPage,
                         testing::Values(CutCase{"cut in its second page of sound", 1},
                                         CutCase{"cut in its third page of sound", 2}),
                         [](const auto& info) { return test_name(info.param.what); });

// A track that follows the world's theme in step, a quarter of a second long and whole, starts two
// seconds into the theme: it is sought to the theme's position, past its own end. The seek fails,
// "Seek failed" once and nothing more, and the track plays on from where its decoder stood, its
// start, again and again, as the theme goes on.
TEST(SyncedMusic, ShorterThanTheSongItFollowsPlaysOnFromItsStart)
{
    WorldFolder world;
    world.write("World/Music/Short.ogg", ogg_bytes(tone(44100, 1, 0.25, 660), 1, 44100));
    world.write(music_definitions, world.read(music_definitions) +
                                       "\n[Short]\nFile=Short\nStart Volume=0\nFull Volume=70\nDelay=120\nSync=1\n");
    std::string script = world.read("World/Global Script.py");
    const std::string revealed = "    map_reveal(x, y, True)\n";
    const std::size_t at = script.find(revealed);
    ASSERT_NE(at, std::string::npos) << script;
    world.write("World/Global Script.py", script.insert(at, "    music_add(\"Short\")\n"));
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    ASSERT_TRUE(play.tick_until([&] { return occurrences(play.run().output(), "Synchronizing 10 to 9") == 1; }, 300))
        << play.run().output();
    SoundChannel& theme = *play.game_frame().media->channel(music_channel - 1);
    SoundChannel& track = *play.game_frame().media->channel(music_channel);
    const double theme_from = theme.position_ms();
    EXPECT_GT(theme_from, 1500.0);
    double furthest = 0, last = 0;
    int returns = 0;
    for (int tick = 0; tick < 120; ++tick) {
        play.tick();
        ASSERT_FALSE(track.is_free()) << "tick " << tick;
        const double position = track.position_ms();
        // After the first buffer of the track is played, its position counts from its start.
        if (tick >= 30)
            furthest = std::max(furthest, position);
        returns += position < last - 100;
        last = position;
    }

    EXPECT_GT(theme.position_ms(), theme_from + 1500);
    EXPECT_GE(returns, 6);
    EXPECT_LE(furthest, 250.0 + 250.0 + 150.0);
    const std::string& output = play.run().output();
    EXPECT_EQ(occurrences(output, "Seek failed\n"), 1) << output;
    EXPECT_EQ(occurrences(output, "Ogg file"), 0) << output;
}

struct ElsewhereCase {
    const char* what;
    const char* file;  // as "Music.ini" names it
};

void PrintTo(const ElsewhereCase& c, std::ostream* out)
{
    *out << c.what;
}

class MusicFromAnotherFolder : public testing::TestWithParam<ElsewhereCase> {};

// The music track's file is the world's ambiance drone, named from the music folder.
TEST_P(MusicFromAnotherFolder, PlaysTheFileThere)
{
    WorldFolder world;
    ASSERT_NO_FATAL_FAILURE(name_music_file(world, GetParam().file));
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    // Played as soon as its check passes.
    EXPECT_TRUE(play.tick_until([&] { return !play.game_frame().media->channel(music_channel - 1)->is_free(); }, 600));
    const std::string& output = play.run().output();
    EXPECT_EQ(occurrences(output, "Refusing"), 0) << output;
    EXPECT_EQ(occurrences(output, "Could not load sound"), 0) << output;
}

// A "." or a doubled separator names no folder: the ".." after it takes away the missing folder
// before it.
INSTANTIATE_TEST_SUITE_P(
    MusicFiles, MusicFromAnotherFolder,
    testing::Values(ElsewhereCase{"a climb out of the music folder", "../Ambiance/Drone"},
                    ElsewhereCase{"a dot in a missing folder", "Nowhere/./../../Ambiance/Drone"},
                    ElsewhereCase{"a doubled separator in a missing folder", "Nowhere//../../Ambiance/Drone"}),
    [](const auto& info) { return test_name(info.param.what); });

}  // namespace
