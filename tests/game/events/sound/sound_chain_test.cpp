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

class SoundChain : public SoundEventsTest
{
protected:
    // The ambiance slots that the game start made: in the first pass each searches a channel
    // after the effect emitters, and every search counts a serial.
    double ambiance_slots() { return static_cast<double>(count<AmbianceEmitter_154>()); }
};

TEST_F(SoundChain, ARequestedSoundGetsTheFirstEffectChannelPlaysAndItsEmitterGoes)
{
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_TRUE(channel(20).is_free());
    EXPECT_EQ(channel(19).volume, 80.0);
    EXPECT_EQ(channel(19).frequency, 44100.0);
    EXPECT_EQ(row(19, 0), 80.0);
    EXPECT_EQ(row(19, 7), 1.0);
    EXPECT_EQ(value_of(&variables(), SoundSystemVariablesConstants_165::next_serial), 1.0 + ambiance_slots());
}

TEST_F(SoundChain, TwoRequestsOfOneTickTakeTwoChannels)
{
    request_sound(frame(), "Long Sound", 2);
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_FALSE(channel(20).is_free());
    EXPECT_EQ(row(19, 3), 0.0);
    EXPECT_EQ(row(20, 3), 1.0);
}

TEST_F(SoundChain, AFullRangeGivesUpTheChannelAllocatedLongestAgo)
{
    for (int n = 0; n < 14; ++n)
        request_sound(frame(), "Long Sound", 2);
    game->pass();
    for (int number = 19; number <= 32; ++number)
        ASSERT_FALSE(channel(number).is_free()) << number;
    ini(SoundsIni_7::type_id).write_string("Low Sound", "Sound 0", "Ambiance 1");
    ini(SoundsIni_7::type_id).write_string("Low Sound", "Frequency", "22050");
    request_sound(frame(), "Low Sound", 2);
    game->pass();
    EXPECT_EQ(row(19, 3), 14.0 + ambiance_slots());
    EXPECT_EQ(channel(19).frequency, 22050.0);
    EXPECT_FALSE(channel(19).is_free());
    EXPECT_EQ(row(20, 3), 1.0);
    EXPECT_EQ(channel(20).frequency, 44100.0);
}

TEST_F(SoundChain, TrackedEmittersOnAllThirtyTwoChannelsKeepThemAndANewEmitterGoesSilently)
{
    for (int n = 0; n < 32; ++n)
        emitter<SFXEmitter_153>(
            "Long Sound",
            {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::first_channel, 1}, {SFXEmitter_153::tracking, 1}});
    game->pass();
    for (int number = 1; number <= 32; ++number)
        ASSERT_FALSE(channel(number).is_free()) << number;
    EXPECT_EQ(count<SFXEmitter_153>(), 32u);
    std::vector<const TarnokAudio::SoundBase*> before;
    for (int number = 1; number <= 32; ++number)
        before.push_back(channel(number).sound.get());

    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 1}});
    game->pass();
    EXPECT_EQ(count<SFXEmitter_153>(), 32u);  // the late one had no channel and went
    for (int number = 1; number <= 32; ++number)
        EXPECT_EQ(channel(number).sound.get(), before[number - 1]) << number;
}

TEST_F(SoundChain, ASecondEmitterOnTheChannelOfATrackedOneInTheSameTickIsDropped)
{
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
    EXPECT_EQ(value_of(tracked, SFXEmitter_153::tracking), 2.0);
    EXPECT_EQ(count<SFXEmitter_153>(), 1u);
    // A failed search counts too.
    EXPECT_EQ(value_of(&variables(), SoundSystemVariablesConstants_165::next_serial), 2.0 + ambiance_slots());
    EXPECT_EQ(row(25, 3), 0.0);
}

TEST_F(SoundChain, ASecondOneShotOnTheSameSingleChannelInOneTickReplacesTheFirst)
{
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 25}, {SFXEmitter_153::last_channel, 25}});
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::first_channel, 25}, {SFXEmitter_153::last_channel, 25}});
    game->pass();
    EXPECT_EQ(row(25, 3), 1.0);  // given to the second
    EXPECT_EQ(value_of(&variables(), SoundSystemVariablesConstants_165::next_serial), 2.0 + ambiance_slots());
    EXPECT_FALSE(channel(25).is_free());
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

TEST_F(SoundChain, AStopRequestEndsATrackedSoundAndAQuietChannelFreesItsEmitter)
{
    SFXEmitter_153* stopped =
        emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::tracking, 1}});
    SFXEmitter_153* ended =
        emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::loop_count, 0}, {SFXEmitter_153::tracking, 1}});
    game->pass();
    ASSERT_EQ(count<SFXEmitter_153>(), 2u);
    ASSERT_FALSE(channel(19).is_free());
    ASSERT_FALSE(channel(20).is_free());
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
    emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::stop_request, 1}, {SFXEmitter_153::delay, 5}});
    game->pass();
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    EXPECT_FALSE(channel(19).is_free());
}

TEST_F(SoundChain, ADelayedEmitterIsFetchedAtOnceAndStartsWhenItsDelayRunsOut)
{
    SFXEmitter_153* late = emitter<SFXEmitter_153>("Long Sound", {{SFXEmitter_153::delay, 3}});
    game->pass();
    EXPECT_EQ(string_of(late, SFXEmitter_153::sound), "Ambiance 0");
    EXPECT_EQ(value_of(late, SFXEmitter_153::fetch_request), 0.0);
    EXPECT_EQ(value_of(late, SFXEmitter_153::delay), 2.0);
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
    const std::size_t entries = media().sound_bank.size();
    request_sound(frame(), "No Such Definition", 2);
    game->pass();
    EXPECT_TRUE(channel(19).is_free());
    EXPECT_EQ(media().sound_bank.size(), entries);
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
}

// A music track without a "File" has the empty path: no file is opened and nothing is said.
TEST_F(SoundChain, AnExternalSoundWithoutAPathStopsItsChannelAndPlaysNothing)
{
    request_sound(frame(), "Long Sound", 2);
    game->pass();
    ASSERT_FALSE(channel(19).is_free());
    const std::size_t mark = game->output().size();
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
    EXPECT_EQ(value_of(made, SFXEmitter_153::last_channel), 23.0);
    EXPECT_EQ(value_of(made, SFXEmitter_153::channel), 23.0);
    EXPECT_FALSE(channel(23).is_free());
}

// Sound definitions read by the fetch: which "Sound n" key the select method takes.
struct FetchCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> definition;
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
    sounds.write_string("Choice", "Sound 2.5", "S2.5");
    for (const auto& [key, value] : GetParam().definition)
        sounds.write_string("Choice", key, value);
    FrameObject* waiting = emitter<SFXEmitter_153>("Choice", GetParam().values);
    set_value(waiting, SFXEmitter_153::delay, 5);  // fetched, not played
    game->pass();
    EXPECT_EQ(string_of(waiting, SFXEmitter_153::sound), GetParam().expected);
}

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
    EXPECT_EQ(string_of(waiting, SFXEmitter_153::sound), "");
    EXPECT_EQ(value_of(waiting, SFXEmitter_153::volume), 35.0);
    EXPECT_EQ(value_of(waiting, SFXEmitter_153::frequency), 30000.0);
}

TEST_F(SoundChain, AVolumeRangeDrawsWholeVolumesWithBothEnds)
{
    INI& sounds = ini(SoundsIni_7::type_id);
    sounds.write_string("Ranged", "Volume Min", "40");
    sounds.write_string("Ranged", "Volume Max", "60");
    sounds.write_string("Ranged", "Stop Sound Trigger 0", "Load Room");
    std::vector<FrameObject*> made;
    for (int n = 0; n < 60; ++n)
        made.push_back(emitter<SFXEmitter_153>("Ranged", {{SFXEmitter_153::delay, 2}}));
    game->pass();
    for (FrameObject* each : made) {
        double volume = value_of(each, SFXEmitter_153::volume);
        EXPECT_EQ(volume, std::trunc(volume));
        EXPECT_GE(volume, 40.0);
        EXPECT_LE(volume, 60.0);
        EXPECT_EQ(string_of(each, SFXEmitter_153::stop_trigger_0), "Load Room");
    }
}

// Streamed tracks on the effect channels, tracked and repeating, as the music plays them; the
// fetch is off so that the file path stays.
class SoundSync : public SoundEventsTest
{
protected:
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
    track(50);
    track(50);
    game->pass();
    ASSERT_FALSE(channel(19).is_free());
    ASSERT_FALSE(channel(20).is_free());
    const std::size_t mark = game->output().size();
    track(40, 19, 32);
    game->pass();
    const std::string printed = game->output().substr(mark);
    EXPECT_THAT(printed, HasSubstr("Play External on 21 with emitter "));
    EXPECT_THAT(printed, HasSubstr("Synchronizing 21 to 19(Position: "));
    EXPECT_THAT(printed, HasSubstr("Restore volume 40"));
    EXPECT_FALSE(channel(21).is_free());
    EXPECT_EQ(channel(21).volume, 40.0);
}

TEST_F(SoundSync, ATrackAloneInItsSyncRangeFollowsNothingButGetsItsVolumeBack)
{
    const std::size_t mark = game->output().size();
    FrameObject* alone = track(40, 19, 0);
    game->pass();
    const std::string printed = game->output().substr(mark);
    EXPECT_THAT(printed, testing::Not(HasSubstr("Synchronizing")));
    EXPECT_THAT(printed, HasSubstr("Restore volume 40"));
    EXPECT_EQ(value_of(alone, SFXEmitter_153::sync_last_channel), 19.0);
    EXPECT_EQ(channel(19).volume, 40.0);
}

TEST_F(SoundChain, StoppingTheFlightSoundPlaysTheReleaseSound)
{
    for (Frame3Group group :
         {group_in_room_play, group_character, group_player, group_player_movement, group_orb_flight})
        frame().group_flags[group] = 1;
    frame().run_fast_loop(FastLoop::stop_flight_sounds, 1, [&] { frame().loop_stop_flight_sounds(); });
    EXPECT_EQ(count<SFXEmitter_153>(), 0u);
    SFXEmitter_153* flight = emitter<SFXEmitter_153>("Orb Flight Loop");
    frame().run_fast_loop(FastLoop::stop_flight_sounds, 1, [&] { frame().loop_stop_flight_sounds(); });
    EXPECT_EQ(value_of(flight, SFXEmitter_153::stop_request), 1.0);
    ASSERT_EQ(count<SFXEmitter_153>(), 2u);
    EXPECT_EQ(string_of(frame().instances_of(SFXEmitter_153::type_id)[1], SFXEmitter_153::sound), "Orb Release");
}

}  // namespace
