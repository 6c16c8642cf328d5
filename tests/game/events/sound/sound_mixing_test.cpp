// Mixing: each channel gets its base volume, pan and frequency with every volume modifier's
// additions and then its percentages applied, whatever the order of the modifiers.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "game/events/sound/sound_system.h"
#include "tests/game/events/sound/sound_fixture.h"

namespace {

// The row of the sound array that a case fills before the pass. Channels count from 1, so channel
// 19 is row 18.
struct Base {
    int channel;
    double volume, pan, frequency;
};

// One case of the table: the rows and modifier values to set before a single pass, then the
// channel to read back and the values it must hold.
struct MixCase {
    const char* name;
    // May be empty. NeverWrittenRow sets nothing and expects volume 0, pan 0 and the lowest
    // frequency, 100, on channel 30.
    std::vector<Base> bases;
    // Values set on the first instance of a modifier type: (type id, value, number); the modifier
    // types keep their values in the same slots.
    std::vector<std::tuple<int, int, double>> modifiers;
    // The channel read back, which need not be the one a modifier acts on:
    // OutsideTheRangeUnchanged scales channel 21 and reads 20 to see that it kept its 80.
    int channel;
    // The values after limits. A volume of 80 + 40 = 120 is expected as 100, and a frequency of
    // 50, or one scaled to 0, as 100.
    double volume, pan, frequency;
};

// GoogleTest makes a new fixture object and runs its set-up for every case, so values set by one
// case are not carried over in the fixture to the next.
class SoundMixing : public SoundEventsTest, public testing::WithParamInterface<MixCase>
{
};

TEST_P(SoundMixing, TheChannelGetsItsMixedValues)
{
    for (const Base& base : GetParam().bases) {
        // The array takes the column first and the row second: column 0 is the volume, 1 the pan
        // and 2 the frequency.
        array().set(0, base.channel - 1, base.volume);
        array().set(1, base.channel - 1, base.pan);
        array().set(2, base.channel - 1, base.frequency);
    }
    // Set after the game is in play and right before the pass, so the events of that pass are the
    // first to see them, and may still move them before the mix.
    for (const auto& [type, index, value] : GetParam().modifiers)
        set_value(&first(type), index, value);
    // One pass is enough to carry the rows through the modifiers to the channels. The channels
    // must be read after it, as setting a row changes no channel by itself.
    game->pass();
    const SoundChannel& mixed = channel(GetParam().channel);
    EXPECT_DOUBLE_EQ(mixed.volume, GetParam().volume);
    EXPECT_DOUBLE_EQ(mixed.pan, GetParam().pan);
    EXPECT_DOUBLE_EQ(mixed.frequency, GetParam().frequency);
}

constexpr int sound_volume = SoundVolume_212::type_id;
constexpr int fader = DialogInventoryFader_179::type_id;
constexpr int scripted_sfx = ScriptedSFXFade_167::type_id;
constexpr int ambiance_volume = MbianceVolume_211::type_id;
constexpr int music_volume = MusicVolume_210::type_id;

// Additions of all modifiers come before any percentage: 80 + 10 halved is 45, where halving first
// would give 50. That holds across modifiers too, so a pan of 10 + 30 halved is 20. Percentages
// multiply: two halvings turn 80 into 20, and so does one modifier whose two ranges both hold
// channel 9. A range from 21 back to 19 acts on 21 alone, and one whose first channel is 0 on
// none, so 80 stays 80 despite the 10 percent. In BellChannelHalved only one of the two halvings
// shows: 60 becomes 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundMixing,
    testing::Values(
        MixCase{"NoModifierChange", {{19, 80, -30, 22050}}, {}, 19, 80, -30, 22050},
        MixCase{"LowFrequencyIsRaised", {{19, 80, 0, 50}}, {}, 19, 80, 0, 100},
        MixCase{"NeverWrittenRow", {}, {}, 30, 0, 0, 100},
        // In play the dialog and inventory fader rises back to full volume; a scripted fade
        // without a step stays where it is.
        MixCase{"TwoHalvings",
                {{19, 80, 0, 44100}},
                {{sound_volume, VolumeModifier::volume_percent, 50}, {scripted_sfx, VolumeModifier::volume_percent, 50}},
                19,
                20,
                0,
                44100},
        MixCase{"BellChannelHalved",
                {{18, 60, 0, 44100}},
                {{sound_volume, VolumeModifier::volume_percent, 50}, {fader, VolumeModifier::volume_percent, 50}},
                18,
                30,
                0,
                44100},
        MixCase{"AdditionBeforeScaling",
                {{19, 80, 0, 44100}},
                {{scripted_sfx, VolumeModifier::volume_added, 10}, {scripted_sfx, VolumeModifier::volume_percent, 50}},
                19,
                45,
                0,
                44100},
        MixCase{"AdditionOfAnotherModifierIsScaledToo",
                {{19, 80, 10, 44100}},
                {{sound_volume, VolumeModifier::volume_percent, 50},
                 {sound_volume, VolumeModifier::pan_percent, 50},
                 {fader, VolumeModifier::volume_added, 10},
                 {fader, VolumeModifier::pan_added, 30}},
                19,
                45,
                20,
                44100},
        // On effect channels: the ambiance slots hold channels 1 to 8 and write their rows.
        MixCase{"ReversedRangeIsItsFirstChannel",
                {{21, 80, 0, 44100}, {20, 80, 0, 44100}},
                {{ambiance_volume, VolumeModifier::range_1_first, 21},
                 {ambiance_volume, VolumeModifier::range_1_last, 19},
                 {ambiance_volume, VolumeModifier::volume_percent, 50}},
                21,
                40,
                0,
                44100},
        MixCase{"OutsideTheRangeUnchanged",
                {{21, 80, 0, 44100}, {20, 80, 0, 44100}},
                {{ambiance_volume, VolumeModifier::range_1_first, 21},
                 {ambiance_volume, VolumeModifier::range_1_last, 19},
                 {ambiance_volume, VolumeModifier::volume_percent, 50}},
                20,
                80,
                0,
                44100},
        MixCase{"SecondRange",
                {{25, 80, 0, 44100}},
                {{music_volume, VolumeModifier::range_2_first, 24},
                 {music_volume, VolumeModifier::range_2_last, 26},
                 {music_volume, VolumeModifier::volume_percent, 25}},
                25,
                20,
                0,
                44100},
        MixCase{"OverlappingRangesActTwice",
                {{9, 80, 0, 44100}},
                {{music_volume, VolumeModifier::range_2_first, 9},
                 {music_volume, VolumeModifier::range_2_last, 9},
                 {music_volume, VolumeModifier::volume_percent, 50}},
                9,
                20,
                0,
                44100},
        MixCase{"NoFirstChannelNoEffect",
                {{19, 80, 0, 44100}},
                {{scripted_sfx, VolumeModifier::range_1_first, 0}, {scripted_sfx, VolumeModifier::volume_percent, 10}},
                19,
                80,
                0,
                44100},
        MixCase{"FrequencyPercentZero",
                {{19, 80, 0, 44100}},
                {{sound_volume, VolumeModifier::frequency_percent, 0}},
                19,
                80,
                0,
                100},
        MixCase{"VolumeAboveFullIsHeld",
                {{19, 80, 0, 44100}},
                {{fader, VolumeModifier::volume_added, 40}},
                19,
                100,
                0,
                44100}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the plain fixture, since the curve is a value of the shared sound variables and not of a
// modifier, which is all the table can set.
TEST_F(SoundEventsTest, AVolumeExponentBendsTheCurve)
{
    // Row 18 is channel 19. A base well below 100 is needed, because 0 and 100 come out the same
    // under any positive exponent.
    array().set(0, 18, 25);
    set_value(&variables(), SoundSystemVariablesConstants_165::volume_curve, 50);  // (25 / 100) ^ 2 x 100
    game->pass();
    // A straight curve would leave 25 here.
    EXPECT_DOUBLE_EQ(channel(19).volume, 6.25);
}

}  // namespace
