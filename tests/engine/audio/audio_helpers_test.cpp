/*
 * Checks the audio helpers in three settings. The volume curve, the clamp and the mono and stereo
 * formats are pure lookups tested without a device. The fixture tests need the open loopback
 * device, because they ask OpenAL itself for names, strings and errors. The last test asks for a
 * device that does not exist and checks what is left behind.
 */
#include "engine/audio/audio_helpers.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/media.h"
#include "tests/engine/audio/loopback_audio.h"

namespace {

// A NaN fails every ordered comparison, so a clamp has to handle it on purpose; the tables below
// expect 0 for it.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// One row of the curve's table. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits. A tolerance of 0 demands the exact gain.
struct CurvePoint {
    const char* name;
    double x;
    double gain;
    double tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CurvePoint. Without it a failing row is printed as raw bytes.
void PrintTo(const CurvePoint& point, std::ostream* out)
{
    *out << "x " << point.x;
}

class VolumeCurve : public testing::TestWithParam<CurvePoint> {};

TEST_P(VolumeCurve, GivesTheGainOfOneStereoSide)
{
    EXPECT_NEAR(volume_curve(GetParam().x), GetParam().gain, GetParam().tolerance) << "x = " << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Points, VolumeCurve,
                         testing::Values(CurvePoint{"One", 1.0, 1.0, 0.0}, CurvePoint{"Zero", 0.0, 0.0, 0.0},
                                         CurvePoint{"FullBelowOne", 0.96, 1.0, 0.0},
                                         CurvePoint{"HalfAtNineTenths", 0.9, 0.50001, 1e-5},
                                         CurvePoint{"AHalf", 0.5, 0.0049, 1e-4},
                                         CurvePoint{"AQuarter", 0.25, 0.00027, 1e-5},
                                         CurvePoint{"MinusOne", -1.0, 1.5e-10, 0.1e-10},
                                         CurvePoint{"NotANumber", nan_value, 0.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClampVolume, KeepsZeroToOneHundred)
{
    // The 0.25 row shows that a volume inside the range keeps its fraction.
    const struct {
        double in, out;
    } cases[] = {{150, 100}, {-5, 0}, {nan_value, 0}, {50, 50}, {0, 0}, {100, 100}, {0.25, 0.25}};
    for (const auto& c : cases)
        EXPECT_EQ(clamp_volume(c.in), c.out) << "volume " << c.in;
}

TEST(AlFormatForChannels, HasNoFormatForOddLayouts)
{
    // 0 is the answer for "no format", so a caller can test for it before it fills a buffer.
    for (int channels : {0, 3, 5, 9, 12, -1})
        EXPECT_EQ(al_format_for_channels(channels), 0) << channels << " channels";
    EXPECT_EQ(al_format_for_channels(1), AL_FORMAT_MONO16);
    EXPECT_EQ(al_format_for_channels(2), AL_FORMAT_STEREO16);
}

class AudioDeviceOutput : public LoopbackAudio {};

TEST_F(AudioDeviceOutput, NamesTheMultichannelFormats)
{
    // Formats beyond stereo belong to an OpenAL extension, so their values are looked up by name
    // at run time and need the open device.
    EXPECT_EQ(al_format_for_channels(4), alGetEnumValue("AL_FORMAT_QUAD16"));
    for (int channels : {4, 6, 7, 8})
        EXPECT_NE(al_format_for_channels(channels), 0) << channels << " channels";
}

TEST_F(AudioDeviceOutput, StartLineNamesVersionFirstAndVendorLast)
{
    testing::internal::CaptureStdout();
    // SetUp has already opened the device and printed its line before the capture began; opening
    // again prints the line where it can be read.
    open_audio(AudioOutput::loopback, StreamDriver::manual);
    std::string line = testing::internal::GetCapturedStdout();
    std::string version = reinterpret_cast<const char*>(alGetString(AL_VERSION));
    std::string vendor = reinterpret_cast<const char*>(alGetString(AL_VENDOR));
    // A search from the end that is limited to position 0 finds the text only at the very start of
    // the line.
    EXPECT_EQ(line.rfind("Audio initialized: " + version + ", ", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with(", " + vendor + "\n")) << line;
}

TEST_F(AudioDeviceOutput, MasterVolumeIsClampedToOneHundred)
{
    Media media(AudioOutput::loopback, StreamDriver::manual);
    const struct {
        double set, read;
    } cases[] = {{250, 100}, {50, 50}, {-3, 0}, {100, 100}};
    for (const auto& c : cases) {
        media.set_master_volume(c.set);
        EXPECT_NEAR(media.get_master_volume(), c.read, 1e-4) << "set " << c.set;
    }
}

TEST_F(AudioDeviceOutput, CheckAlErrorNamesThePendingError)
{
    // OpenAL holds an error until it is read, so one left by earlier calls would otherwise be
    // reported by the first check below.
    alGetError();
    testing::internal::CaptureStderr();
    check_al_error("C:\\game\\src/sound.cpp", 12);  // nothing pending: silent
    ALint state;
    alGetSourcei(987654, AL_SOURCE_STATE, &state);  // no such source
    check_al_error("C:\\game\\src\\sound.cpp", 42);
    // Both checks ran under the one capture, so a single message also proves that the first stayed
    // silent.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "An internal OpenAL call failed in sound.cpp (42) : AL_INVALID_NAME, an unacceptable name has been "
              "specified\n");
}

TEST(AudioDeviceFailure, FailedOpenStartsNothingAndClosesSafely)
{
    testing::internal::CaptureStderr();
    open_audio(AudioOutput::default_device, StreamDriver::thread, "Tarnok test: no such device");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Device open failed\nNo sound device: the game goes on without sound\n");
    // The device object exists even after a failed open, so callers ask is_open() instead of
    // testing the pointer.
    ASSERT_NE(audio_device, nullptr);
    EXPECT_FALSE(audio_device->is_open());
    EXPECT_FALSE(audio_device->has_direct_channels);
    // Closing has to accept a device that never opened, and a second close after the first.
    close_audio();
    close_audio();
    EXPECT_FALSE(audio_device->is_open());
}

}  // namespace
