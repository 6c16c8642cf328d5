// The music, sound and ambiance functions: the music list, the one-shot song, and the two
// scripted volume faders.
#include <gtest/gtest.h>

#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/game/events/game_frame_test.h"

namespace {

constexpr int music_ini_type = 13;
constexpr int music_list_type = 145;
constexpr int oneshot_song_emitter_type = 146;
constexpr int scripted_sfx_fade_type = 155;
constexpr int scripted_ambiance_fade_type = 190;

class MusicAndSound : public GameFrameTest {
protected:
    INI& list() { return ini(music_list_type); }
    // The listed tracks with their values.
    std::string listed()
    {
        std::string text;
        for (int n = 0; n < list().key_count("Music List"); ++n)
            text += list().key_name_at("Music List", n) + "=" + list().key_value_at("Music List", n) + ";";
        return text;
    }
};

TEST_F(MusicAndSound, TheMusicListHoldsEachTrackOnce)
{
    EXPECT_EQ(call("f.music_add('Hollow Theme')"), "None");
    call("f.music_add('Hollow Theme')");
    call("f.music_add(7)");
    EXPECT_EQ(listed(), "7=1;Hollow Theme=1;");
    EXPECT_EQ(call("f.music_delete('7')"), "None");
    call("f.music_delete('Not Listed')");
    EXPECT_EQ(listed(), "Hollow Theme=1;");
}

TEST_F(MusicAndSound, DeletingAllAndThenOneLeavesTheGroupPresentAndEmpty)
{
    call("f.music_add('Hollow Theme')");
    EXPECT_EQ(call("f.music_delete_all()"), "None");
    EXPECT_FALSE(list().group_exists("Music List"));
    call("f.music_delete('Hollow Theme')");
    EXPECT_TRUE(list().group_exists("Music List"));
    EXPECT_EQ(listed(), "");
    call("f.music_add('Hollow Theme')");
    EXPECT_EQ(listed(), "Hollow Theme=1;");
}

TEST_F(MusicAndSound, OneOneShotSongAtATime)
{
    EXPECT_EQ(call("f.music_playoneshot('Hollow Theme')"), "True");
    EXPECT_EQ(call("f.music_playoneshot('Hollow Theme')"), "False");
    SelectionList& songs = frame().instances_of(oneshot_song_emitter_type);
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0]->layer_index, 0);
    EXPECT_EQ(songs[0]->strings->get(OneshotSongEmitter_158::sound),
              game->strings().get(GlobalString::world_folder) + "/Music/Hollow Theme.ogg");
    EXPECT_EQ(songs[0]->values->get(OneshotSongEmitter_158::delay), 0.0);  // its "Delay"
    EXPECT_EQ(songs[0]->values->get(OneshotSongEmitter_158::volume), 70.0);  // its "Full Volume"
    EXPECT_EQ(songs[0]->strings->get(OneshotSongEmitter_158::kind), "Song");
}

// No "File": the song's file is ".ogg" in the music folder, which does not load.
TEST_F(MusicAndSound, AnUndefinedTrackPlaysTheNamelessFileAtFullVolume)
{
    ini(music_ini_type).write_string("Late", "Delay", "30");
    EXPECT_EQ(call("f.music_playoneshot('Late')"), "True");
    FrameObject& song = first(oneshot_song_emitter_type);
    EXPECT_EQ(song.strings->get(OneshotSongEmitter_158::sound),
              game->strings().get(GlobalString::world_folder) + "/Music/.ogg");
    EXPECT_EQ(song.values->get(OneshotSongEmitter_158::delay), 30.0);
    EXPECT_EQ(song.values->get(OneshotSongEmitter_158::volume), 100.0);
}

// A file outside the world is refused: the song is made, as for any file that does not play, with
// no file at all.
TEST_F(MusicAndSound, ATrackFileOutsideTheWorldMakesASongWithoutAFile)
{
    ini(music_ini_type).write_string("Sneaky", "File", "../../../etc/passwd");
    testing::internal::CaptureStdout();
    EXPECT_EQ(call("f.music_playoneshot('Sneaky')"), "True");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Refusing a path outside the world folder: ../../../etc/passwd\n");
    EXPECT_EQ(first(oneshot_song_emitter_type).strings->get(OneshotSongEmitter_158::sound), "");
}

// A file of another folder of the world is played from there.
TEST_F(MusicAndSound, ATrackFileInAnotherFolderOfTheWorldIsThatFile)
{
    ini(music_ini_type).write_string("Drone", "File", "../Ambiance/Drone");
    EXPECT_EQ(call("f.music_playoneshot('Drone')"), "True");
    EXPECT_EQ(first(oneshot_song_emitter_type).strings->get(OneshotSongEmitter_158::sound),
              game->strings().get(GlobalString::world_folder) + "/Music/../Ambiance/Drone.ogg");
}

struct FaderCase {
    const char* fader;
    int type_id;
};

class Faders : public MusicAndSound, public testing::WithParamInterface<FaderCase> {};

// Both faders keep their values in the same slots; the names are the sound fader's.
static_assert(ScriptedAmbianceFade_203::fade_step == ScriptedSFXFade_167::fade_step &&
              ScriptedAmbianceFade_203::volume_percent == ScriptedSFXFade_167::volume_percent);

TEST_P(Faders, ASetVolumeStopsTheFadeAndIsStoredAsGiven)
{
    FrameObject& fader = first(GetParam().type_id);
    fader.values->set(ScriptedSFXFade_167::fade_step, 3);
    std::string set_volume = std::string("f.") + GetParam().fader + "_set_volume";
    EXPECT_EQ(call(set_volume + "(40)"), "None");
    EXPECT_EQ(fader.values->get(ScriptedSFXFade_167::volume_percent), 40.0);
    EXPECT_EQ(fader.values->get(ScriptedSFXFade_167::fade_step), 0.0);
    call(set_volume + "(150)");  // the game frame's next tick brings it into 0 to 100
    EXPECT_EQ(fader.values->get(ScriptedSFXFade_167::volume_percent), 150.0);
}

TEST_P(Faders, AFadeStepIsReadAsANumberFromItsText)
{
    FrameObject& fader = first(GetParam().type_id);
    fader.values->set(ScriptedSFXFade_167::volume_percent, 60);
    struct Case {
        const char* argument;
        double step;
    } cases[] = {{"'-2.5'", -2.5}, {"3", 3.0}, {"0.5", 0.5}, {"'4 per tick'", 4.0}, {"True", 0.0}, {"'fast'", 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(call(std::string("f.") + GetParam().fader + "_fade(" + c.argument + ")"), "None");
        EXPECT_EQ(fader.values->get(ScriptedSFXFade_167::fade_step), c.step) << c.argument;
        // The fade moves the volume from the next tick on.
        EXPECT_EQ(fader.values->get(ScriptedSFXFade_167::volume_percent), 60.0);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundAndAmbiance, Faders,
                         testing::Values(FaderCase{"sound", scripted_sfx_fade_type},
                                         FaderCase{"ambiance", scripted_ambiance_fade_type}),
                         [](const testing::TestParamInfo<FaderCase>& info) { return std::string(info.param.fader); });

}  // namespace
