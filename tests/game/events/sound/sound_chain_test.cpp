// The emitter chain: fetching sound definitions, allocating channels (free, reserved, stolen,
// held), starting, stopping and freeing emitters, delays and the sync of a starting sound.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/sound_base.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/sound/sound_fixture.h"

namespace {

using testing::HasSubstr;

// Follows emitters through the sound chain: a definition is fetched, a delay runs out, a channel
// is searched and the sound starts. The tests create emitters, run a pass and compare the
// channels, the emitters left over and the table row of a channel, whose column 3 holds the serial
// of the search that took it. An emitter that does not track its sound goes once the sound has
// started, while a tracking one stays and holds its channel. When no channel is free, the one with
// the lowest serial is taken, unless a tracking emitter holds it.
class SoundChain : public SoundEventsTest
{
protected:
    // Set in the constructor, which runs before SetUp; the flight test at the end checks the
    // requests for these two sounds.
    SoundChain() { listened_sounds = {"Orb Flight Loop", "Orb Release"}; }
    // The serial that the next channel search counts (every search counts one, a failed one too).
    double next_serial() { return value_of(&variables(), SoundSystemVariablesConstants_165::next_serial); }
};

TEST_F(SoundChain, ARequestedSoundGetsTheFirstEffectChannelPlaysAndItsEmitterGoes)
{
    // Read before the pass, because the search made during it moves the number on.
    const double serial = next_serial();
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    // The request does not track its sound, so the emitter is gone after one pass while the
    // channel plays on.
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_TRUE(channel(20).is_free());
    EXPECT_EQ(channel(19).volume, 80.0);
    EXPECT_EQ(channel(19).frequency, 44100.0);
    // The table row of the channel carries the same volume as the channel itself.
    EXPECT_EQ(row(19, 0), 80.0);
    EXPECT_EQ(row(19, 7), 1.0);
    EXPECT_EQ(next_serial(), serial + 1);
}

TEST_F(SoundChain, TwoRequestsOfOneTickTakeTwoChannels)
{
    const double serial = next_serial();
    request_sound(frame(), "Long Sound", 2);
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_FALSE(channel(20).is_free());
    // The serials show the order: the first request's channel already counts as taken when the
    // second one searches in the same tick.
    EXPECT_EQ(row(19, 3), serial);
    EXPECT_EQ(row(20, 3), serial + 1);
}

TEST_F(SoundChain, AFullRangeGivesUpTheChannelAllocatedLongestAgo)
{
    const double serial = next_serial();
    // Channels 19 to 32 are 14, so these requests fill the effect range exactly, with serials from
    // serial to serial + 13.
    for (int n = 0; n < 14; ++n)
        request_sound(frame(), "Long Sound", 2);
    game->pass();
    for (int number = 19; number <= 32; ++number)
        ASSERT_FALSE(channel(number).is_free()) << number;
    ini(SoundsIni_7::type_id).write_string("Low Sound", "Sound 0", "Ambiance 1");
    // Half the usual frequency makes the newcomer recognisable on whichever channel it takes.
    ini(SoundsIni_7::type_id).write_string("Low Sound", "Frequency", "22050");
    request_sound(frame(), "Low Sound", 2);
    game->pass();
    // Channel 19 had the lowest serial and now carries the fifteenth one; channel 20, the next
    // oldest, is untouched.
    EXPECT_EQ(row(19, 3), serial + 14);
    EXPECT_EQ(channel(19).frequency, 22050.0);
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_EQ(row(20, 3), serial + 1);
    EXPECT_EQ(channel(20).frequency, 44100.0);
}

TEST_F(SoundChain, TrackedEmittersOnAllThirtyTwoChannelsKeepThemAndANewEmitterGoesSilently)
{
    // The ambiance slots of the room hold channels 1 to 8; tracked effects take the other 24.
    const std::size_t effects = 32 - count<AmbianceEmitter_154>();
    // The range starts at channel 1, but the ambiance slots hold theirs, so these emitters have to
    // settle on the others. Looping and tracking keep all of them in place.
    for (std::size_t n = 0; n < effects; ++n)
        emitter<SFXEmitter_153>(
            "Long Sound",
            {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::first_channel, 1}, {SFXEmitter_153::tracking, 1}});
    game->pass();
    for (int number = 1; number <= 32; ++number)
        ASSERT_FALSE(channel(number).is_free()) << number;
    EXPECT_EQ(count<SFXEmitter_153>(), effects);
    // The sound objects are remembered because a channel that was taken over would still be busy;
    // only a different object gives the change away.
    std::vector<const TarnokAudio::SoundBase*> before;
    for (int number = 1; number <= 32; ++number)
        before.push_back(channel(number).sound.get());

    // Its range starts at channel 1 as well, so it would take any channel that could be given up.
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 1}});
    game->pass();
    EXPECT_EQ(count<SFXEmitter_153>(), effects);  // the late one had no channel and went
    // The list counts from 0 and the channels from 1, hence the shift by one.
    for (int number = 1; number <= 32; ++number)
        EXPECT_EQ(channel(number).sound.get(), before[number - 1]) << number;
}

TEST_F(SoundChain, ASecondEmitterOnTheChannelOfATrackedOneInTheSameTickIsDropped)
{
    const double serial = next_serial();
    // First and last channel are equal, which leaves a single candidate that both emitters compete
    // for.
    SFXEmitter_153* tracked = emitter<SFXEmitter_153>("Long Sound",
                                                      {{SFXEmitter_153::loop_count, 0},
                                                       {SFXEmitter_153::first_channel, 25},
                                                       {SFXEmitter_153::last_channel, 25},
                                                       {SFXEmitter_153::tracking, 1}});
    emitter<SFXEmitter_153>(
        "Long Sound",
        {{SFXEmitter_153::first_channel, 25}, {SFXEmitter_153::last_channel, 20}});  // last below first: channel 25 only
    game->pass();
    EXPECT_EQ(value_of(tracked, SFXEmitter_153::channel), 25.0);
    // The value was created as 1; it turns to 2 once the emitter has its channel.
    EXPECT_EQ(value_of(tracked, SFXEmitter_153::tracking), 2.0);
    EXPECT_EQ(count<SFXEmitter_153>(), 1u);
    // A failed search counts too.
    EXPECT_EQ(next_serial(), serial + 2);
    // The row still has the first emitter's serial: the failed search used up a number but wrote
    // nothing here.
    EXPECT_EQ(row(25, 3), serial);
}

TEST_F(SoundChain, ASecondOneShotOnTheSameSingleChannelInOneTickReplacesTheFirst)
{
    const double serial = next_serial();
    // Unlike in the test before, neither emitter tracks its sound, so the first one's channel may
    // be taken again within the same tick.
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 25}, {SFXEmitter_153::last_channel, 25}});
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 25}, {SFXEmitter_153::last_channel, 25}});
    game->pass();
    EXPECT_EQ(row(25, 3), serial + 1);  // given to the second
    EXPECT_EQ(next_serial(), serial + 2);
    EXPECT_FALSE(channel(25).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

TEST_F(SoundChain, AStopRequestEndsATrackedSoundAndAQuietChannelFreesItsEmitter)
{
    // Looping keeps both sounds from ending by themselves, so each emitter goes only for the
    // reason the test gives it.
    SFXEmitter_153* stopped =
        emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::tracking, 1}});
    SFXEmitter_153* ended =
        emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::tracking, 1}});
    game->pass();
    ASSERT_EQ(count<SFXEmitter_153>(), 2u);
    ASSERT_FALSE(channel(19).is_free());
    ASSERT_FALSE(channel(20).is_free());
    // One emitter is told to stop while the channel of the other falls silent; a single pass has
    // to clear up both.
    set_value(stopped, SFXEmitter_153::stop_request, 1);
    channel(20).stop();  // as when a sound played once comes to its end
    (void)ended;
    game->pass();
    EXPECT_TRUE(channel(19).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

TEST_F(SoundChain, AStopRequestBeforeAChannelRemovesTheEmitterAndStopsNothing)
{
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    // The delay keeps this emitter from getting a channel before the stop request is handled. The
    // stop must then not reach channel 19, where another sound is playing.
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::stop_request, 1}, {SFXEmitter_153::delay, 5}});
    game->pass();
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    EXPECT_FALSE(channel(19).is_free());
}

TEST_F(SoundChain, ADelayedEmitterIsFetchedAtOnceAndStartsWhenItsDelayRunsOut)
{
    SFXEmitter_153* late = emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::delay, 3}});
    game->pass();
    // The definition's name has been replaced by the sound it stands for, and the fetch request is
    // cleared so that this happens once.
    EXPECT_EQ(string_of(late, SFXEmitter_153::sound), "Ambiance 0");
    EXPECT_EQ(value_of(late, SFXEmitter_153::fetch_request), 0.0);
    EXPECT_EQ(value_of(late, SFXEmitter_153::delay), 2.0);
    // These two passes bring the delay from 2 to 0, but the sound starts only in the tick that
    // finds it at 0, which is the fourth.
    game->pass();
    game->pass();
    EXPECT_TRUE(channel(19).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 1u);
    game->pass();
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

TEST_F(SoundChain, ASoundTheBankLacksPlaysNothingAndAddsNoEntry)
{
    // The size is compared afterwards because looking up an unknown sound must not leave an empty
    // entry in the bank.
    const std::size_t entries = media().sound_bank.size();
    request_sound(frame(), "No Such Definition", 2);
    game->pass();
    EXPECT_TRUE(channel(19).is_free());
    EXPECT_EQ(media().sound_bank.size(), entries);
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

// A music track whose file was refused as leading outside the world has the empty path: no file is
// opened and nothing more is said.
TEST_F(SoundChain, AnExternalSoundWithoutAPathStopsItsChannelAndPlaysNothing)
{
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    ASSERT_FALSE(channel(19).is_free());
    const std::size_t mark = game->output().size();
    // The range is just the busy channel 19, so the running sound has to make way. The fetch is
    // off to keep the empty path, and the emitter goes although it asks for tracking.
    emitter<SFXEmitter_153>("", {{SFXEmitter_153::first_channel, 19},
                                 {SFXEmitter_153::last_channel, 19},
                                 {SFXEmitter_153::tracking, 1},
                                 {SFXEmitter_153::source, 1},
                                 {SFXEmitter_153::fetch_request, 0}});
    game->pass();
    EXPECT_TRUE(channel(19).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    EXPECT_EQ(game->output().substr(mark), "");
}

TEST_F(SoundChain, ARangeEndBelowItsStartIsTheSingleStartChannel)
{
    SFXEmitter_153* made = emitter<SFXEmitter_153>("Long Sound",
                                                   {{SFXEmitter_153::first_channel, 23},
                                                    {SFXEmitter_153::last_channel, 2},
                                                    {SFXEmitter_153::tracking, 1},
                                                    {SFXEmitter_153::loop_count, 0}});
    game->pass();
    // The chain writes the corrected end of 23 back into the emitter, so later readers see a valid
    // range.
    EXPECT_EQ(value_of(made, SFXEmitter_153::last_channel), 23.0);
    EXPECT_EQ(value_of(made, SFXEmitter_153::channel), 23.0);
    EXPECT_FALSE(channel(23).is_free());
}

// Sound definitions read by the fetch: which "Sound n" key the select method takes.
struct FetchCase {
    const char* name;
    // Keys written on top of the five sounds all cases share; they can replace one of the same
    // name.
    std::vector<std::pair<std::string, std::string>> definition;
    // Pairs of a value's slot in the emitter and the number to put there.
    std::vector<std::pair<int, double>> values;
    std::string expected;
};

class SoundFetch : public SoundEventsTest, public testing::WithParamInterface<FetchCase>
{
};

TEST_P(SoundFetch, TheSelectMethodChoosesTheSound)
{
    INI& sounds = ini(SoundsIni_7::type_id);
    for (int n = 0; n < 5; ++n)
        sounds.write_string("Choice", "Sound " + std::to_string(n), "S" + std::to_string(n));
    // A key with a fraction in its name, for the case that asks for index 2.5.
    sounds.write_string("Choice", "Sound 2.5", "S2.5");
    for (const auto& [key, value] : GetParam().definition)
        sounds.write_string("Choice", key, value);
    FrameObject* waiting = emitter<SFXEmitter_153>("Choice", GetParam().values);
    // Five ticks of delay keep the emitter alive after the pass, so the fetched sound can still be
    // read from it.
    set_value(waiting, SFXEmitter_153::delay, 5);  // fetched, not played
    game->pass();
    EXPECT_EQ(string_of(waiting, SFXEmitter_153::sound), GetParam().expected);
}

// Without a method the first sound is taken. A range position of 1 with five files gives the last
// one, S4, and -3 is held at the lower end, S0. An index is not cut to a whole number: 2.5 reads
// the key Sound 2.5. Random among no files falls back to S0, and an unknown method leaves the
// definition's name in place.
INSTANTIATE_TEST_SUITE_P(
    Methods, SoundFetch,
    testing::Values(FetchCase{"First", {}, {}, "S0"},
                    FetchCase{"RangeTop",
                              {{"Select Method", "Range"}, {"Sound Files", "5"}},
                              {{SFXEmitter_153::range_position, 1}},
                              "S4"},
                    FetchCase{"RangeBelow",
                              {{"Select Method", "Range"}, {"Sound Files", "5"}},
                              {{SFXEmitter_153::range_position, -3}},
                              "S0"},
                    FetchCase{"Index", {{"Select Method", "Index"}}, {{SFXEmitter_153::sound_index, 2}}, "S2"},
                    FetchCase{
                        "IndexFraction", {{"Select Method", "Index"}}, {{SFXEmitter_153::sound_index, 2.5}}, "S2.5"},
                    FetchCase{"RandomOfNone", {{"Select Method", "Random"}, {"Sound Files", "0"}}, {}, "S0"},
                    FetchCase{"UnknownMethod", {{"Select Method", "Shuffle"}}, {}, "Choice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundChain, AMissingDefinitionEmptiesTheSoundAndKeepsVolumeAndFrequency)
{
    FrameObject* waiting = emitter<SFXEmitter_153>(
        "Undefined", {{SFXEmitter_153::volume, 35}, {SFXEmitter_153::frequency, 30000}, {SFXEmitter_153::delay, 2}});
    game->pass();
    // The name does not stay as it does for an unknown method: without a definition the sound
    // becomes empty.
    EXPECT_EQ(string_of(waiting, SFXEmitter_153::sound), "");
    EXPECT_EQ(value_of(waiting, SFXEmitter_153::volume), 35.0);
    // The emitter's own numbers stand when the definition has none to replace them.
    EXPECT_EQ(value_of(waiting, SFXEmitter_153::frequency), 30000.0);
}

TEST_F(SoundChain, AVolumeRangeDrawsWholeVolumesWithBothEnds)
{
    INI& sounds = ini(SoundsIni_7::type_id);
    sounds.write_string("Ranged", "Volume Min", "40");
    sounds.write_string("Ranged", "Volume Max", "60");
    sounds.write_string("Ranged", "Stop Sound Trigger 0", "Load Room");
    std::vector<FrameObject*> made;
    // Each of the sixty emitters draws for itself, which gives a wrong bound or a fraction many
    // chances to show up. The delay keeps them all for the checks.
    for (int n = 0; n < 60; ++n)
        made.push_back(emitter<SFXEmitter_153>("Ranged", {{SFXEmitter_153::delay, 2}}));
    game->pass();
    for (FrameObject* each : made) {
        double volume = value_of(each, SFXEmitter_153::volume);
        // Cutting off the fraction changes nothing, so the volume is a whole number.
        EXPECT_EQ(volume, std::trunc(volume));
        EXPECT_GE(volume, 40.0);
        EXPECT_LE(volume, 60.0);
        // The stop trigger of the definition is copied to the emitters along with the drawn
        // volume.
        EXPECT_EQ(string_of(each, SFXEmitter_153::stop_trigger_0), "Load Room");
    }
}

// Streamed tracks on the effect channels, tracked and repeating, as the music plays them; the
// fetch is off so that the file path stays.
class SoundSync : public SoundEventsTest
{
protected:
    // With both sync channels at their default of 0 the track starts without following another.
    FrameObject* track(double volume, double sync_first = 0, double sync_last = 0)
    {
        return emitter<SFXEmitter_153>(game->strings().get(GlobalString::world_folder) + "/Music/Hollow Theme.ogg",
                                       {{SFXEmitter_153::loop_count, 0},
                                        {SFXEmitter_153::volume, volume},
                                        {SFXEmitter_153::tracking, 1},
                                        {SFXEmitter_153::source, 1},
                                        {SFXEmitter_153::fetch_request, 0},
                                        {SFXEmitter_153::sync_first_channel, sync_first},
                                        {SFXEmitter_153::sync_last_channel, sync_last}});
    }
};

TEST_F(SoundSync, AStartingTrackFollowsTheOldestTrackOfItsSyncRange)
{
    // These two take channels 19 and 20 in this order, which makes the one on 19 the older.
    track(50);
    track(50);
    game->pass();
    ASSERT_FALSE(channel(19).is_free());
    ASSERT_FALSE(channel(20).is_free());
    const std::size_t mark = game->output().size();
    // The range from 19 to 32 covers both running tracks and also channel 21, which this track
    // gets itself.
    track(40, 19, 32);
    game->pass();
    const std::string printed = game->output().substr(mark);
    EXPECT_THAT(printed, HasSubstr("Play External on 21 with emitter "));
    // Both tracks are possible leaders; the one with the lower serial, on 19, is chosen.
    EXPECT_THAT(printed, HasSubstr("Synchronizing 21 to 19(Position: "));
    EXPECT_THAT(printed, HasSubstr("Restore volume 40"));
    EXPECT_FALSE(channel(21).is_free());
    // The volume asked for has to be in effect again once the positions have been matched.
    EXPECT_EQ(channel(21).volume, 40.0);
}

TEST_F(SoundSync, ATrackAloneInItsSyncRangeFollowsNothingButGetsItsVolumeBack)
{
    const std::size_t mark = game->output().size();
    // The end of 0 lies below the start and becomes 19, which is the track's own channel, so there
    // is no other track to follow.
    FrameObject* alone = track(40, 19, 0);
    game->pass();
    const std::string printed = game->output().substr(mark);
    EXPECT_THAT(printed, testing::Not(HasSubstr("Synchronizing")));
    // The volume is given back even if nothing was synchronized; the step must not depend on
    // finding a leader.
    EXPECT_THAT(printed, HasSubstr("Restore volume 40"));
    EXPECT_EQ(value_of(alone, SFXEmitter_153::sync_last_channel), 19.0);
    EXPECT_EQ(channel(19).volume, 40.0);
}

TEST_F(SoundChain, StoppingTheFlightSoundPlaysTheReleaseSound)
{
    // The emitters of the sound that are not queued for removal.
    auto emitters_of = [this](const std::string& sound) {
        std::vector<FrameObject*> found;
        for (FrameObject* emitter : frame().instances_of(SFXEmitter_153::type_id))
            if (string_of(emitter, SFXEmitter_153::sound) == sound && !emitter->destroying)
                found.push_back(emitter);
        return found;
    };
    FrameObject* input = &first(InputVariables_50::type_id);
    // Holds the button for a single pass. If the value stayed at 1, the next pass would see it
    // pressed as well.
    auto press_power = [&] {
        set_value(input, InputVariables_50::power_pressed, 1);
        game->pass();
        set_value(input, InputVariables_50::power_pressed, 0);
    };
    // The character jumps off the floor and, in the air, spends an orb's charge on a flight, whose
    // loop sound the sound chain starts.
    set_value(input, InputVariables_50::jump_pressed, 1);
    game->pass();
    set_value(input, InputVariables_50::jump_pressed, 0);
    // Gives the jump time to lift the character off the floor, since the flight has to begin in
    // the air.
    passes(2);
    FrameObject* powers = &first(CommonPlayerVariablesResettedOnDeath_69::type_id);
    // The charge and the kind are set directly, so the test does not have to collect an orb first.
    set_value(powers, CommonPlayerVariablesResettedOnDeath_69::orb_charge, 5);
    set_value(powers, CommonPlayerVariablesResettedOnDeath_69::orb_kind, 1);
    press_power();
    // Stops the test if there is no such emitter, as the next line takes the first element without
    // a check.
    ASSERT_EQ(emitters_of("Orb Flight Loop").size(), 1u);
    FrameObject* flight = emitters_of("Orb Flight Loop")[0];
    EXPECT_EQ(value_of(flight, SFXEmitter_153::stop_request), 0.0);
    EXPECT_THAT(sounds_asked_for(), testing::ElementsAre("Orb Flight Loop"));

    // A second press ends the flight: its loop sound gets the stop request, on which the chain
    // ends it in the same tick, and the release sound plays.
    press_power();
    // The emitter is tracked down by its sound again, since the pointer from before may no longer
    // be valid.
    EXPECT_TRUE(emitters_of("Orb Flight Loop").empty());
    EXPECT_THAT(sounds_asked_for(), testing::ElementsAre("Orb Flight Loop", "Orb Release"));
    // Further ticks with the button up must not ask for the release sound again.
    passes(3);
    EXPECT_THAT(sounds_asked_for(), testing::ElementsAre("Orb Flight Loop", "Orb Release")) << "one release per flight";
}

}  // namespace
