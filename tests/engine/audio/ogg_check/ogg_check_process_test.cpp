// The Ogg file checker in its own process: it passes what decodes as the game would decode it and
// refuses what the decoder refuses; at its limits of time, memory and stack the game stops it, or
// it ends, and the game plays on either way.
#include "engine/audio/ogg_check/ogg_check_process.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/test_name.h"

namespace TarnokAudio {

void PrintTo(OggCheckVerdict verdict, std::ostream* out)
{
    static const char* const names[] = {"passed", "refused", "failed", "out of time", "out of memory", "not started"};
    *out << names[static_cast<int>(verdict)];
}

}  // namespace TarnokAudio

namespace {

using TarnokAudio::OggCheckLimits;
using TarnokAudio::OggCheckVerdict;

// A book as large as the setup check lets through, whose decoding tables take about 400 KB of
// stack.
std::string largest_book()
{
    return with_codebooks_added(drone_like_stream(), 1, 15);
}

struct CheckerCase {
    const char* what;
    std::string (*bytes)();
    OggCheckLimits limits;
    OggCheckVerdict verdict;
};

void PrintTo(const CheckerCase& c, std::ostream* out)
{
    *out << c.what;
}

class OggChecker : public testing::TestWithParam<CheckerCase> {};

TEST_P(OggChecker, GivesItsVerdictWithinItsLimits)
{
    const CheckerCase& c = GetParam();
    const std::string bytes = c.bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    const TarnokAudio::OggCheckReport report = TarnokAudio::run_ogg_checker(bytes, c.limits);
    EXPECT_EQ(report.verdict, c.verdict);
    // The game looks at the checker's memory every few milliseconds: one that ends before the
    // first look (noise is refused at once) is seen at none.
    if (c.verdict == OggCheckVerdict::out_of_time) {
        EXPECT_GT(report.peak_memory_bytes, 0u);
    }
    if (c.verdict != OggCheckVerdict::out_of_memory) {
        EXPECT_LE(report.peak_memory_bytes, c.limits.memory_bytes);
    }
}

constexpr std::size_t mebibyte = std::size_t(1) << 20;

INSTANTIATE_TEST_SUITE_P(
    Cases, OggChecker,
    testing::Values(
        CheckerCase{"a sound", [] { return drone_like_stream(); }, {}, OggCheckVerdict::passed},
        CheckerCase{"noise", [] { return std::string(5000, 'x'); }, {}, OggCheckVerdict::refused},
        CheckerCase{"an open that never returns", ogg_whose_open_never_returns, {}, OggCheckVerdict::out_of_time},
        CheckerCase{"a large book", largest_book, {}, OggCheckVerdict::passed},
        CheckerCase{"a large book on a quarter of the checker's stack", largest_book,
                    {.stack_bytes = mebibyte / 4}, OggCheckVerdict::failed},
        CheckerCase{"a sound in less memory than the checker needs", [] { return drone_like_stream(); },
                    {.memory_bytes = mebibyte}, OggCheckVerdict::out_of_memory}),
    [](const auto& info) { return test_name(info.param.what); });

TEST(OggCheckerProgram, ThatCannotStartSaysWhy)
{
    TarnokAudio::use_ogg_checker_program("/nonexistent/tarnok-ogg-check");
    const TarnokAudio::OggCheckReport report = TarnokAudio::run_ogg_checker(drone_like_stream());
    TarnokAudio::use_ogg_checker_program("");
    EXPECT_EQ(report.verdict, OggCheckVerdict::not_started);
    EXPECT_EQ(report.why_not_started, "No such file or directory");
}

}  // namespace
