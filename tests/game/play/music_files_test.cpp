// The game on copies of the demo world whose first room's music cannot play: its file is damaged
// inside (the Vorbis decoder would divide by zero, wherever vorbisfile meets the damage), missing,
// not named at all (".ogg" in the music folder), or outside the world. The game plays on without
// music, makes the track anew every tick, and names the file that cannot be loaded, or the name it
// refuses, once. Music whose file is cut short, damaged, or changed where nothing of it is lost
// plays what decodes, again and again where it can be sought back to its start, else once; only a
// file of which something does not play is named, once, with the seconds that do. A track kept in
// step with a longer one is sought past its own end: the seek fails, and it plays on. A name that
// leads into another folder of the world plays that file, also through a "." or a doubled
// separator. A sound's WAV file that holds less than its header says is named as such music is.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The world's music changed as each case says, played for 25 s. A line calls the file cut short or
// damaged only where something of it does not play, once, with the seconds that play; "Seek
// failed" is said at each seek that fails; nothing else is said of it. The track plays what
// decodes from the start (as the game's decoder reads it, which the decoder's own tests hold to
// the file's pages) again and again; or, where the file cannot be sought back to its start, once,
// and then stays silent as playing, so that it is neither made anew nor named again.
struct ChangedMusic {
    const char* what;
    std::string (*change)(const std::string& whole);
    bool loops;
    // The lines about the file, in order: FILE stands for its path, HEARD for the seconds heard.
    const char* lines;
};

void PrintTo(const ChangedMusic& c, std::ostream* out)
{
    *out << c.what;
}

constexpr const char* nothing_said = "";
constexpr const char* cut_short = "Ogg file 'FILE' is cut short: HEARD s of it play\n";
constexpr const char* damaged = "Ogg file 'FILE' is damaged: HEARD s of it play\n";
// The play's seek to the start fails, the file is named when what plays of it has played, and the
// loop's seek fails.
constexpr const char* cut_short_unsought =
    "Seek failed\nOgg file 'FILE' is cut short: HEARD s of it play\nSeek failed\n";
constexpr const char* damaged_unsought = "Seek failed\nOgg file 'FILE' is damaged: HEARD s of it play\nSeek failed\n";

// The seconds that play of the file from its start: what a decoder gives a second at a time, up
// to the first read that comes short, as a stream reads it.
double seconds_heard_of(const std::string& bytes)
{
    TarnokAudio::OggDecoder decoder(file_holding(bytes));
    const int second = decoder.sample_rate * decoder.channels;
    std::vector<std::int16_t> part(static_cast<std::size_t>(second));
    long long heard = 0;
    for (int got = second; got == second && second > 0;)
        heard += got = decoder.read(part.data(), second);
    return second > 0 ? static_cast<double>(heard) / second : 0.0;
}

std::string lines_of(std::string lines, double heard)
{
    std::ostringstream seconds;
    seconds << std::round(heard * 100) / 100;
    using Stand = std::pair<std::string, std::string>;  // a name in the lines, and what it stands for
    for (const auto& [name, value] : {Stand{"FILE", "./World/Music/Hollow Theme.ogg"}, Stand{"HEARD", seconds.str()}})
        for (std::size_t at; (at = lines.find(name)) != std::string::npos;)
            lines.replace(at, name.size(), value);
    return lines;
}

// The lines of the output that speak of a file: a failed seek, or the file named.
std::string lines_about_files(const std::string& output)
{
    std::istringstream lines(output);
    std::string about;
    for (std::string line; std::getline(lines, line);)
        if (line == "Seek failed" || line.starts_with("Ogg file"))
            about += line + "\n";
    return about;
}

class MusicFiles : public testing::TestWithParam<ChangedMusic> {};

TEST_P(MusicFiles, AreSaidTrueOfAndPlayWhatDecodes)
{
    const ChangedMusic& c = GetParam();
    WorldFolder world;
    const std::string bytes = c.change(world.read(music_file));
    ASSERT_FALSE(bytes.empty()) << "the world's music is laid out otherwise";
    world.write(music_file, bytes);
    const double heard = seconds_heard_of(bytes);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the first room never became playable";
    SoundChannel& music = *play.game_frame().media->channel(music_channel - 1);
    ASSERT_TRUE(play.tick_until([&] { return !music.is_free(); }, 300)) << "the music never started";
    double furthest = 0, last = 0, stands_at = 0;
    int returns = 0;
    std::size_t said_by = 0;
    for (int tick = 0; tick < 1500; ++tick) {
        play.tick();
        ASSERT_FALSE(music.is_free()) << "the track has ended, to be made anew: tick " << tick;
        const double position = music.position_ms();
        furthest = std::max(furthest, position);
        // Back at the start. (A stream that has played out its queue reads a second short for a
        // moment, until its next streaming pass counts the buffers played: no return.)
        returns += position < last - 500 && position < 500;
        last = position;
        if (tick == 500) {
            stands_at = position;
            said_by = play.run().output().size();
        }
    }

    EXPECT_TRUE(play.playing());
    const std::string& output = play.run().output();
    EXPECT_EQ(lines_about_files(output), lines_of(c.lines, heard)) << output;
    EXPECT_EQ(occurrences(output, "Play External on "), 1) << output;
    EXPECT_EQ(occurrences(output, "Could not load sound"), 0) << output;
    if (c.loops) {
        // The start again after each time through what plays. A looping stream counts from the
        // start again once the buffer that ends the sound is played, which the pass after it sees:
        // an eighth of a second later at most.
        EXPECT_GE(returns, static_cast<int>(25 / (heard + 0.2)));
        EXPECT_GE(furthest, 1000 * heard - 50);
        EXPECT_LE(furthest, 1000 * heard + 150);
    } else {
        // Where its sound ends: the music played it once, and stands there.
        EXPECT_EQ(returns, 0);
        EXPECT_NEAR(stands_at, 1000 * heard, 50.0);
        EXPECT_EQ(music.position_ms(), stands_at);
        // In the last 1,000 ticks nothing but the timing lines.
        std::istringstream later(output.substr(said_by));
        for (std::string line; std::getline(later, line);)
            EXPECT_TRUE(line.starts_with("Framerate: ") || line.starts_with("Event update took ") ||
                        line.starts_with("Draw took "))
                << line;
    }
}

// The music's 14,506 bytes hold three pages of sound: 2.31, 2.32 and 1.37 s of it.
std::string whole_music(const std::string& whole)
{
    return whole;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicFiles,
    testing::Values(
        ChangedMusic{"whole", whole_music, true, nothing_said},
        ChangedMusic{"without its end mark", without_end_mark, true, nothing_said},
        // Every sample decodes, but vorbisfile finds no length in it to seek in: the play's seek to
        // the start fails, and the loop's. Nothing of it is lost.
        ChangedMusic{"its last page's position gone",
                     [](const std::string& whole) { return with_last_page_at(whole, -1); }, false,
                     "Seek failed\nSeek failed\n"},
        ChangedMusic{"cut between two pages", without_last_page, true, nothing_said},
        ChangedMusic{"cut inside its second page of sound",
                     [](const std::string& whole) { return cut_in_sound_page(whole, 1); }, true, cut_short},
        ChangedMusic{"cut inside its third page of sound",
                     [](const std::string& whole) { return cut_in_sound_page(whole, 2); }, true, cut_short},
        ChangedMusic{"a garbled page", [](const std::string& whole) { return with_sound_page_garbled(whole, 1); },
                     true, damaged},
        // The copy broken off at some 5,700 of its bytes, or garbled from there on: no whole page of
        // sound is left, and no time to seek to.
        ChangedMusic{"cut inside its first page of sound", cut_in_first_sound_page, false, cut_short_unsought},
        ChangedMusic{"garbled from halfway through its first page of sound", garbled_from_first_sound_page, false,
                     damaged_unsought},
        // The last sound is cut to the page's position, and there is no length to seek in.
        ChangedMusic{"its last page at position 0", with_last_page_at_zero, false, damaged_unsought}),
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

// The jump's WAV file holding fewer frames than its header says, or saying the largest size there
// is (what a writer that could not go back to its header leaves: no length at all). The game plays
// on and Quobb jumps again and again; the file is named once, with the seconds that play, only
// where frames that it claims are missing.
struct JumpSoundCase {
    const char* what;
    std::uint32_t declared;  // the size its data chunk claims; 0 for what it holds
    bool named;
};

class JumpSound : public testing::TestWithParam<JumpSoundCase> {};

TEST_P(JumpSound, IsNamedOnceOnlyWhereFramesItClaimsAreMissing)
{
    const JumpSoundCase& c = GetParam();
    const Samples there = tone(44100, 1, 0.2, 440);
    const std::string samples = sample_bytes(there);
    WorldFolder world;
    world.write("World/Sounds/jump.wav",
                riff(chunk("fmt ", fmt_body(1, 1, 44100, 2, 16)) +
                     chunk("data", samples, c.declared ? c.declared : static_cast<std::uint32_t>(samples.size()))));
    testing::internal::CaptureStderr();  // where the sound files' readers name a file
    PlaySession play(world.root());
    const bool playing = play.tick_until([&] { return play.playing(); }, 300);
    if (!playing)
        testing::internal::GetCapturedStderr();
    ASSERT_TRUE(playing) << "the first room never became playable";
    const int jump = play.control_key("Up");
    for (int leap = 0; leap < 3; ++leap) {
        const int floor_y = play.player()->y;
        play.tap(jump);
        EXPECT_TRUE(play.tick_until([&] { return play.player()->y < floor_y - 8; }, 20)) << "Quobb jumps " << leap;
        play.ticks(60);  // down again
    }

    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(play.playing());
    EXPECT_EQ(occurrences(play.run().output(), "Could not load sound"), 0) << play.run().output();
    EXPECT_EQ(occurrences(errors, "WAV file './World/Sounds/jump.wav' is cut short: 0.2 s of it play\n"), c.named ? 1 : 0)
        << errors;
    EXPECT_EQ(occurrences(errors, "jump.wav"), c.named ? 1 : 0) << errors;
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpSound,
                         testing::Values(JumpSoundCase{"whole", 0, false},
                                         JumpSoundCase{"claiming twice what it holds", 2 * 8820 * 2, true},
                                         JumpSoundCase{"claiming no length", 0xFFFFFFFF, false}),
                         [](const auto& info) { return test_name(info.param.what); });
