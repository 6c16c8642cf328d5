// Music switching, the fades of the music tracks and the ambiance slots over ticks, the hum of
// bullets, the bell ducking and the decorations that follow the music's rhythm.
#include <gmock/gmock.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/sound/sound_fixture.h"

namespace {

using testing::HasSubstr;

// Checks how the sound events move volumes, pitches and channels from tick to tick. The music
// tests write a group and its tracks into the list, let passes run and read the track emitters,
// whose volume moves by 0.5 a tick in an ordinary fade, and channel 9, on which the track plays.
// The ambiance tests start the game themselves, because their presets must be in the rooms
// beforehand. The other tests place an object and run passes or a single loop on it, or read what
// the game start laid out. Pass counts are exact, since one tick more or less changes the expected
// values.
class MusicEvents : public SoundEventsTest
{
protected:
    INI& list() { return ini(MusicList_157::type_id); }
    void choose_group(const std::string& name) { list().write_string("General", "Music Group", name); }
    SelectionList& tracks() { return frame().instances_of(MusicEmitter_156::type_id); }
};

TEST_F(MusicEvents, AGroupStartsItsTracksWhichFadeInToFullVolume)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    // Remembers how long the output is, so that the check below sees only what this pass printed.
    const std::size_t mark = game->output().size();
    game->pass();
    EXPECT_THAT(game->output().substr(mark), HasSubstr("New Music Group: Hollow\n"));
    ASSERT_EQ(tracks().size(), 1u);
    FrameObject* track = tracks()[0];
    EXPECT_EQ(string_of(track, MusicEmitter_156::track), "Hollow Theme");
    EXPECT_EQ(string_of(track, MusicEmitter_156::sound),
              game->strings().get(GlobalString::world_folder) + "/Music/Hollow Theme.ogg");
    EXPECT_EQ(value_of(track, MusicEmitter_156::full_volume), 70.0);
    // The track fades in from 0 and has already made its first step of 0.5 in the pass that
    // created it.
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 0.5);
    EXPECT_EQ(value_of(track, MusicEmitter_156::channel), 9.0);
    EXPECT_FALSE(channel(9).is_free());
    // One pass is done, so 139 more make 140 steps of 0.5, which is exactly the full volume of 70.
    passes(139);
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 70.0);
    EXPECT_DOUBLE_EQ(channel(9).volume, 70.0);
    // A further tick must neither push the volume beyond its full value nor create a second
    // emitter for the same track.
    game->pass();
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 70.0);
    EXPECT_EQ(tracks().size(), 1u);
}

TEST_F(MusicEvents, ATrackLeavingTheListFadesOutAndGoes)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    // Starting at 2 keeps the fade short: the first pass raises the volume to 2.5, and the first
    // pass after the removal takes it back to 2.
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "Start Volume", "2");
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    FrameObject* track = tracks()[0];
    list().delete_key("Music List", "Hollow Theme");
    game->pass();
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 2.0);
    // Three more steps lead through 1.5 and 1 to 0.5, where the track is still audible and must
    // keep its channel.
    passes(3);
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 0.5);
    EXPECT_FALSE(channel(9).is_free());
    // This step reaches 0, and in the same tick the emitter goes and its channel becomes free.
    game->pass();
    EXPECT_TRUE(tracks().empty());
    EXPECT_TRUE(channel(9).is_free());
}

TEST_F(MusicEvents, AWaitingTrackLeavingTheListStopsAtOnce)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    // The delay keeps the track at volume 0 without a channel, so there is nothing to fade when it
    // leaves the list and one pass is enough to remove it.
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "Delay", "60");
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    EXPECT_EQ(value_of(tracks()[0], MusicEmitter_156::volume), 0.0);
    EXPECT_TRUE(channel(9).is_free());
    list().delete_key("Music List", "Hollow Theme");
    game->pass();
    EXPECT_TRUE(tracks().empty());
}

// A track starts fading in only once its delay is exactly 0: the emitter chain counts a delay down
// to 0 at the end of the tick, whatever it was.
struct DelayCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits; a delay of -3 is therefore called MinusThree.
    const char* name;
    const char* delay;
    // The volumes after the first and the second pass; a track that is still waiting has 0.
    double first_tick_volume, second_tick_volume;
};

// GoogleTest finds this function by the argument's type and prints the delay in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DelayCase& c, std::ostream* out)
{
    *out << "Delay=" << c.delay;
}

class MusicDelay : public MusicEvents, public testing::WithParamInterface<DelayCase> {};

TEST_P(MusicDelay, ATrackFadesInFromTheTickItsDelayIsZero)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "Delay", GetParam().delay);
    // The delay has to be in the settings before this pass, as the track is created and its values
    // are read in it.
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    FrameObject* track = tracks()[0];
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), GetParam().first_tick_volume);
    // Any delay other than 0 has been set to 0 at the end of the first tick, so now those tracks
    // make their first step to 0.5 while the undelayed one makes its second to 1.
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), GetParam().second_tick_volume);
}

// The values 0.5, -3 and 1 share one expectation: none of them is 0 in the first tick, and all of
// them are 0 in the second.
INSTANTIATE_TEST_SUITE_P(Delays, MusicDelay,
                         testing::Values(DelayCase{"None", "0", 0.5, 1.0}, DelayCase{"Half", "0.5", 0.0, 0.5},
                                         DelayCase{"MinusThree", "-3", 0.0, 0.5}, DelayCase{"One", "1", 0.0, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicEvents, ANewGroupWaitsUntilTheOldTracksHaveFadedAndGone)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    // The first pass raises this to 1.5, so the old track needs exactly three fading ticks to
    // reach 0.
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "Start Volume", "1");
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    choose_group("Caves");
    const std::size_t mark = game->output().size();
    passes(2);  // 1.5, 1, 0.5 ... the track fades by 0.5 per tick
    EXPECT_EQ(tracks().size(), 1u);
    // The third step reaches 0 and removes the old track; the new group has not been taken over
    // yet.
    passes(1);
    EXPECT_TRUE(tracks().empty());
    // Only with the old track gone does the frame take over the new group's name; the track itself
    // follows one pass later.
    passes(1);
    EXPECT_EQ(frame().instances_of(FrameVariables_57::type_id)[0]->strings->get(FrameVariables_57::music_group),
              "Caves");
    passes(1);
    const std::string printed = game->output().substr(mark);
    // The first and the last occurrence being the same means that the line was not printed twice.
    // This also holds if it is absent, which is why the next check is needed.
    EXPECT_EQ(printed.find("New Music Group: Caves\n"), printed.rfind("New Music Group: Caves\n"));
    EXPECT_THAT(printed, HasSubstr("New Music Group: Caves\n"));
    // The list still names Hollow Theme, so the new group starts the same track again with a new
    // emitter.
    ASSERT_EQ(tracks().size(), 1u);
}

TEST_F(MusicEvents, AOneShotSongSilencesTheGroupMusicAndHoldsItBack)
{
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    // A fraction is chosen to make the rounding visible: 3.4 plus the first step gives 3.9, and
    // one less is 2.9, which becomes 3.
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "Start Volume", "3.4");
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    FrameObject* track = tracks()[0];
    // Compared as float because 3.4 has no exact binary form and the sum may differ in its last
    // digits.
    EXPECT_FLOAT_EQ(static_cast<float>(value_of(track, MusicEmitter_156::volume)), 3.9f);
    // A loop count of 0 repeats the song, so it cannot end by itself while the test waits.
    emitter<OneshotSongEmitter_158>(game->strings().get(GlobalString::world_folder) + "/Music/Hollow Theme.ogg",
                                    {{OneshotSongEmitter_158::loop_count, 0}});
    game->pass();
    EXPECT_EQ(value_of(track, MusicEmitter_156::volume), 3.0);  // one lower, rounded
    // Against a song the music falls by a whole 1 per tick: 2, 1, 0, and at 0 the emitter goes.
    passes(3);
    EXPECT_TRUE(tracks().empty());
    EXPECT_FALSE(channel(17).is_free());
    // The track is still in the list and would be started again by now if the song were not
    // holding it back.
    passes(2);
    EXPECT_TRUE(tracks().empty());
}

TEST_F(MusicEvents, ALinkedTrackPlaysItsVariantAndASyncTrackGetsTheMusicRangeToFollow)
{
    INI& music = ini(MusicIni_19::type_id);
    // Linked has no file of its own here: the sound comes from the track its link names, and so
    // does the sync setting, which is written for Hollow Theme only.
    music.write_string("Linked", "Link 0", "Hollow Theme");
    music.write_string("Hollow Theme", "Sync", "1");
    choose_group("Hollow");
    list().write_string("Music List", "Linked", "1");
    game->pass();
    ASSERT_EQ(tracks().size(), 1u);
    FrameObject* track = tracks()[0];
    EXPECT_EQ(string_of(track, MusicEmitter_156::track), "Linked");
    EXPECT_EQ(string_of(track, MusicEmitter_156::sound),
              game->strings().get(GlobalString::world_folder) + "/Music/Hollow Theme.ogg");
    EXPECT_EQ(value_of(track, MusicEmitter_156::sync_first_channel), 9.0);
    EXPECT_EQ(value_of(track, MusicEmitter_156::sync_last_channel), 16.0);
    // The emitter keeps the listed name Linked although it plays another track's file, and a
    // second pass does not create another emitter for it.
    game->pass();
    EXPECT_EQ(tracks().size(), 1u);
}

TEST_F(MusicEvents, ATrackFileOutsideTheWorldIsNotPlayed)
{
    // The File entry replaces the track's own name in the path, and its upward steps would lead
    // out of the world folder. The refusal is printed and the music channel stays unused.
    ini(MusicIni_19::type_id).write_string("Hollow Theme", "File", "../../Sneaky");
    choose_group("Hollow");
    list().write_string("Music List", "Hollow Theme", "1");
    game->pass();
    EXPECT_THAT(game->output(), HasSubstr("Refusing a path outside the world folder"));
    EXPECT_TRUE(channel(9).is_free());
}

// The ambiance slots are the ones the game start made; rooms of the test's own name the presets.
class AmbianceEvents : public SoundEventsTest
{
protected:
    using Presets = std::vector<std::pair<std::string, std::string>>;

    // Keeps the fixture's set-up from starting the game, since enter has to fill in the room
    // settings first.
    AmbianceEvents() { start_in_set_up = false; }
    void write_world() override
    {
        // The base class writes the start room; the second room is then added one step to the
        // right, where go_right leads.
        SoundEventsTest::write_world();
        add_room(world, start.room_x + 1, start.room_y, next_room_);
    }
    SelectionList& slots() { return frame().instances_of(AmbianceEmitter_154::type_id); }
    // Starts a new game in a room with the presets, beside a room on its right with the next
    // presets; the first room's load runs through its contents, which start the fades.
    void enter(const Presets& presets, const Presets& next_presets = {})
    {
        // Both rooms get their settings before the game starts, because the ambiance is chosen
        // from them while a room loads.
        room.settings = settings_of(presets);
        next_room_.settings = settings_of(next_presets);
        start_game();
        // A fatal assertion inside start_game only leaves that function, so the failure has to be
        // checked here to stop this one too.
        ASSERT_FALSE(HasFatalFailure());
        expect_stored_sound_settings();
        ASSERT_TRUE(load_through(group_room_contents));
    }
    // The character walks into the room on the right, whose load runs through its contents.
    void go_right()
    {
        ASSERT_TRUE(leave_by_the_right());
        ASSERT_TRUE(load_through(group_room_contents));
    }
    // The ticks of play from the end of a load's contents on: the first runs in the load's last
    // pass.
    void ticks_of_play(int count)
    {
        // The call to play already accounts for one tick, so a count of 50 adds 49 passes and a
        // count of 1 adds none.
        ASSERT_TRUE(play());
        passes(count - 1);
    }

private:
    // Builds the text of a room's settings: the pair Ambiance 0 and Clearing gives the General
    // header followed by the line Ambiance 0=Clearing. Without presets only the header remains.
    static std::string settings_of(const Presets& presets)
    {
        std::string text = "[General]\n";
        for (const auto& [key, value] : presets)
            text += key + "=" + value + "\n";
        return text;
    }

    TestRoom next_room_ = TestRoom::with_floor();
};

TEST_F(AmbianceEvents, EightSlotsPlayOnTheirOwnChannels)
{
    // Without presets the slots still hold and play their channels; slot 0 is on channel 1 and
    // slot 7 on channel 8.
    enter({});
    ASSERT_TRUE(play());
    ASSERT_EQ(slots().size(), 8u);
    game->pass();
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(string_of(slots()[slot], AmbianceEmitter_154::sound), "Ambiance " + std::to_string(slot));
        EXPECT_EQ(value_of(slots()[slot], AmbianceEmitter_154::channel), slot + 1.0);
        EXPECT_FALSE(channel(slot + 1).is_free());
    }
    EXPECT_EQ(value_of(slots()[0], AmbianceEmitter_154::tracking), 2.0);
}

TEST_F(AmbianceEvents, ASilentSlotTakesItsPitchAtOnceAndFadesInOverFiftyTicks)
{
    enter({{"Ambiance 0", "Clearing"}});
    FrameObject* wind = slots()[0];
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_volume_to), 30.0);
    const double pitch = value_of(wind, AmbianceEmitter_154::frequency);
    // The pitch is drawn within a tenth of 90 * 441 = 39690, so between 35721 and 43659; the 1 on
    // either side leaves room for rounding.
    EXPECT_GE(pitch, 0.9 * 90 * 441 - 1);
    EXPECT_LE(pitch, 1.1 * 90 * 441 + 1);
    // Start and current pitch are equal, so nothing glides: the slot was silent and could change
    // its pitch unheard.
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_frequency_from), pitch);
    // One preset covers several slots: Clearing gives slot 0 a target of 30 and slot 1 one of 45,
    // and leaves slot 2 silent.
    EXPECT_EQ(value_of(slots()[1], AmbianceEmitter_154::fade_volume_to), 45.0);
    EXPECT_EQ(value_of(slots()[2], AmbianceEmitter_154::fade_volume_to), 0.0);
    // The first tick of play still has volume 0, so the 25 passes after it make half of the fifty
    // steps and reach 15 of 30.
    ticks_of_play(1);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::volume), 0.0);
    passes(25);
    EXPECT_FLOAT_EQ(static_cast<float>(value_of(wind, AmbianceEmitter_154::volume)), 15.0f);
    // After 49 steps the position stands at 2, yet the volume is already the full 30 and not 98
    // percent of it.
    passes(24);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::volume), 30.0);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_position), 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(value_of(wind, AmbianceEmitter_154::frequency)), static_cast<float>(pitch));
}

TEST_F(AmbianceEvents, AnAudibleSlotGlidesAndALaterPresetWinsItsSlot)
{
    // In the second room slot 0 gets the 30 of Clearing under key 5, which beats the Meadow under
    // key 2; the Meadow under key 7 does not bring back its 60.
    enter({{"Ambiance 0", "Meadow"}}, {{"Ambiance 2", "Meadow"}, {"Ambiance 5", "Clearing"}, {"Ambiance 7", "Meadow"}});
    ticks_of_play(50);
    FrameObject* wind = slots()[0];
    ASSERT_EQ(value_of(wind, AmbianceEmitter_154::volume), 60.0);
    // Taken before leaving the room, because an audible slot has to start its glide from the pitch
    // being heard.
    const double old_pitch = value_of(wind, AmbianceEmitter_154::frequency);
    go_right();
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_volume_from), 60.0);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_volume_to), 30.0);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::fade_frequency_from), old_pitch);
    ticks_of_play(50);
    EXPECT_EQ(value_of(wind, AmbianceEmitter_154::volume), 30.0);
    // The frequency is not rounded up to its goal as the volume is: after 50 ticks it has covered
    // 49 of 50 steps, which is 0.98 of the way.
    const double from = value_of(wind, AmbianceEmitter_154::fade_frequency_from),
                 to = value_of(wind, AmbianceEmitter_154::fade_frequency_to);
    EXPECT_FLOAT_EQ(static_cast<float>(value_of(wind, AmbianceEmitter_154::frequency)),
                    static_cast<float>(from + (to - from) * 0.98));
}

TEST_F(AmbianceEvents, ARoomWithoutPresetsFadesEverySlotToSilenceAtItsPitch)
{
    enter({{"Ambiance 0", "Meadow"}});
    ticks_of_play(50);
    // The slot was silent when it got this pitch, so the pitch is settled here and must be
    // unchanged after the fade to silence.
    const double pitch = value_of(slots()[0], AmbianceEmitter_154::frequency);
    go_right();
    ticks_of_play(50);
    EXPECT_EQ(value_of(slots()[0], AmbianceEmitter_154::volume), 0.0);
    EXPECT_EQ(value_of(slots()[0], AmbianceEmitter_154::frequency), pitch);
}

// The hum of bullets: a laser shot's hum rises by 10 per tick while shots fly, then falls by 3
// per tick while above 15 and by 1 below, and the emitter goes at 0.
TEST_F(SoundEventsTest, TheLaserHumRisesWithShotsAndFallsAfterThem)
{
    // Gives the laser a sound that can be played, so that its emitter can take a channel.
    ini(SoundsIni_7::type_id).write_string("Laser", "Sound 0", "Ambiance 1");
    FrameObject* bullet = place<LaserBullet_72>(100, 100);
    game->pass();
    ASSERT_EQ(count<LaserEmitter_181>(), 1u);
    FrameObject* hum = frame().instances_of(LaserEmitter_181::type_id)[0];
    EXPECT_EQ(value_of(hum, LaserEmitter_181::intensity), 10.0);
    EXPECT_FALSE(channel(19).is_free());
    bullet->destroy();  // counts until the end of the next tick
    game->pass();
    EXPECT_EQ(value_of(hum, LaserEmitter_181::intensity), 20.0);
    std::vector<double> falling;
    for (int tick = 0; tick < 3; ++tick) {
        game->pass();
        falling.push_back(value_of(hum, LaserEmitter_181::intensity));
    }
    // From 20 the hum falls by 3 to 17 and, as 17 is still above 15, by 3 again to 14; from there
    // it falls by 1 to 13.
    EXPECT_EQ(falling, (std::vector<double>{17, 14, 13}));
    // Thirteen steps of 1 take the 13 down to 0, where the emitter goes and gives up its channel.
    for (int tick = 0; tick < 13; ++tick)
        game->pass();
    EXPECT_EQ(count<LaserEmitter_181>(), 0u);
    EXPECT_TRUE(channel(19).is_free());
}

struct BellCase {
    const char* name;
    int type;
    double age, percent;
    // Is not compared when the killer is expected to be destroyed, since there is then no object
    // left to read.
    double expected_percent;
    bool destroyed;
};

class BellDucking : public SoundEventsTest, public testing::WithParamInterface<BellCase>
{
};

TEST_P(BellDucking, TheKillerMovesItsPercentageByItsAge)
{
    FrameObject* killer = nullptr;
    switch (GetParam().type) {
    case BellSFXKiller_161::type_id:
        killer = place<BellSFXKiller_161>(0, 0);
        break;
    case BellMusicKiller_162::type_id:
        killer = place<BellMusicKiller_162>(0, 0);
        break;
    // Every type id without a label of its own ends here, so a case for another kind of killer
    // needs its own label.
    default:
        killer = place<BellAmbianceKiller_163>(0, 0);
        break;
    }
    // The three killers keep their values in the same slots; the names are the effect killer's.
    static_assert(BellMusicKiller_162::age == BellSFXKiller_161::age &&
                  BellAmbianceKiller_163::age == BellSFXKiller_161::age &&
                  BellMusicKiller_162::volume_percent == BellSFXKiller_161::volume_percent &&
                  BellAmbianceKiller_163::volume_percent == BellSFXKiller_161::volume_percent);
    set_value(killer, BellSFXKiller_161::age, GetParam().age);
    set_value(killer, BellSFXKiller_161::volume_percent, GetParam().percent);
    game->pass();
    EXPECT_EQ(frame().instances_of(GetParam().type).empty(), GetParam().destroyed);
    if (!GetParam().destroyed) {
        EXPECT_DOUBLE_EQ(value_of(killer, BellSFXKiller_161::volume_percent), GetParam().expected_percent);
        // The age grows by 1 per tick, and the percentage follows from the age the killer had
        // before the pass.
        EXPECT_EQ(value_of(killer, BellSFXKiller_161::age), GetParam().age + 1);
    }
}

// At age 60 nothing moves yet, and at 61 the percentage drops by 10. From 5 it stops at 0 instead
// of going to -5. Later it rises, by 0.08 for the ambiance and 0.12 for the music, and is capped
// at 100, where the killer goes. Standing at 100 while young does not remove it.
INSTANTIATE_TEST_SUITE_P(Ages, BellDucking,
                         testing::Values(BellCase{"Young", BellSFXKiller_161::type_id, 60, 100, 100, false},
                                         BellCase{"Ducking", BellSFXKiller_161::type_id, 61, 100, 90, false},
                                         BellCase{"DuckedToZero", BellMusicKiller_162::type_id, 300, 5, 0, false},
                                         BellCase{"RisingAmbiance", BellAmbianceKiller_163::type_id, 400, 0, 0.08,
                                                  false},
                                         BellCase{"RisingMusic", BellMusicKiller_162::type_id, 1200, 50, 50.12, false},
                                         BellCase{"BackToFullGoes", BellSFXKiller_161::type_id, 650, 99.95, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A decoration following the beat: the pattern "X..." over a 4000 ms track is on a beat for the
// first quarter. Without a playing source track the last pass's position and length stay.
struct BeatCase {
    const char* name;
    // The output is the value before the run; inertia is the percentage of it that is kept.
    double position, inertia, amount, output;
    double expected;
};

class MusicSync : public SoundEventsTest, public testing::WithParamInterface<BeatCase>
{
};

TEST_P(MusicSync, TheOutputFollowsTheBeat)
{
    // The loop takes the pattern, the position and the track length from these shared scratch
    // values, so all three are set before it runs.
    game->strings().set(GlobalString::scratch_text, "X...");
    game->values().set(GlobalValue::scratch_a, GetParam().position);
    game->values().set(GlobalValue::scratch_b, 4000);
    Object_62* decoration = place<Object_62>(0, 0);
    set_value(decoration, Object_62::sync_inertia, GetParam().inertia);
    set_value(decoration, Object_62::sync_amount, GetParam().amount);
    set_value(decoration, Object_62::sync_output, GetParam().output);
    // Runs the loop alone instead of a whole pass, so no other event touches the scratch values or
    // the output.
    frame().run_foreach_loop(loop_object_music_sync, frame().instances_of(Object_62::type_id));
    EXPECT_DOUBLE_EQ(value_of(decoration, Object_62::sync_output), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MusicSync,
    testing::Values(BeatCase{"OnTheBeat", 0, 0, 8, 3, 8}, BeatCase{"EndOfTheBeat", 999, 0, 8, 3, 8},
                    BeatCase{"OffTheBeat", 1000, 0, 8, 3, 0}, BeatCase{"LastQuarter", 3999, 0, 8, 3, 0},
                    BeatCase{"InertiaOnTheBeat", 0, 25, 8, 4, 7}, BeatCase{"InertiaOffTheBeat", 2000, 25, 8, 4, 1},
                    BeatCase{"FullInertia", 0, 100, 8, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's settings hold a music volume with a fraction and the platform's other volumes.
class StoredVolumes : public SoundEventsTest
{
protected:
    Settings stored_sound_settings() const override { return {{"Music Volume", "35.7"}}; }
};

// The game start sets the settings page's volume markers at the left end of their bar plus the
// stored volume.
TEST_F(StoredVolumes, TheVolumeMarkersShowTheStoredVolumes)
{
    const double bar = first(VolumeBackground_243::type_id).x;
    // All markers share one type, so they are told apart by their height, which equals that of the
    // label they belong to.
    std::map<int, int> marker_x;
    for (FrameObject* marker : frame().instances_of(VolumeValue_244::type_id))
        marker_x[marker->y] = marker->x;
    EXPECT_EQ(marker_x[first(Sound_237::type_id).y], bar + 80);
    // The stored 35.7 loses its fraction and is not rounded up to 36.
    EXPECT_EQ(marker_x[first(Music_238::type_id).y], bar + 35);
    EXPECT_EQ(marker_x[first(Ambiance_239::type_id).y], bar + 60);
    EXPECT_EQ(marker_x[first(OutOfFocusVolume_255::type_id).y], bar + 20);
}

}  // namespace
