// The image preloader frame: its progress texts tick by tick, the frame limit, and the way on to
// the game frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/image_cache.h"
#include "engine/objects/text.h"
#include "game/assets/image_bank.h"
#include "game/events/event_list/globals.h"
#include "game/objects/object_types.h"
#include "tests/support/game_run.h"

namespace {

std::string cache_listing(int pictures)
{
    std::string text = "[Images]\n";
    for (int i = 0; i < pictures; ++i)
        text += std::to_string(i) + "=Missing/picture " + std::to_string(i) + "\n";
    return text;
}

struct PreloadCase {
    int pictures;
    std::vector<std::string> texts;  // the progress text after each tick of the frame
};

class Preloader : public testing::TestWithParam<PreloadCase> {
protected:
    void SetUp() override { ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed"; }
    WorldFolder world;
};

TEST_P(Preloader, ShowsItsProgressAndGoesOnTwoTicksAfterTheLastBatch)
{
    world.write("World/Cache.ini", cache_listing(GetParam().pictures));
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < GetParam().texts.size(); ++i) {
        game.pass();
        auto* progress = static_cast<Text*>(game.manager().current_frame->instances_of(19).front());
        texts.push_back(progress->text);
        bool finished = texts.back() == GetParam().texts.back();
        EXPECT_EQ(game.manager().fps_limiter.limit, finished ? 60 : 500) << "after tick " << i + 1;
    }
    EXPECT_EQ(texts, GetParam().texts);
    game.pass();  // the countdown goes from 1 to 0
    EXPECT_EQ(game.manager().current_frame->index, 1);
    game.pass();  // it reads 0: the game frame starts after this tick
    EXPECT_EQ(game.manager().current_frame->index, 2);
}

// The counts are the game's own: the denominator is one less than the number of pictures, so a
// batch that loads all of them at once shows one more than the total.
INSTANTIATE_TEST_SUITE_P(Frame2, Preloader,
    testing::Values(PreloadCase{0, {"(-1/-1)"}},
                    PreloadCase{16, {"(16/15)", "(15/15)"}},
                    PreloadCase{40, {"(16/39)", "(32/39)", "(39/39)"}}),
    [](const auto& info) { return std::to_string(info.param.pictures) + "Pictures"; });

TEST(PreloaderCache, PutsTheListedPicturesIntoTheImageCache)
{
    ASSERT_FALSE(pristine_world().empty());
    WorldFolder world;
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(2, 20)) << game.output();
    EXPECT_NE(image_cache().find("./World/Achievements/First Steps.png"), nullptr);
}

TEST(PreloaderStart, DecodesThePicturesOfItsTwoHiddenObjects)
{
    ASSERT_FALSE(pristine_world().empty());
    WorldFolder world;
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    Frame* frame = game.manager().current_frame;
    for (int type_id : {TestModeConfirmation_25::type_id, FrameVariables_27::type_id}) {
        auto* holder = static_cast<Active*>(frame->instances_of(type_id).front());
        EXPECT_TRUE(holder->get_image()->is_loaded()) << holder->name;
    }
    EXPECT_TRUE(image_at_offset(470573)->is_loaded());  // the one picture no other frame decodes
}

TEST(PreloaderStart, AMissingListHolderIsReportedAndNothingIsLoaded)
{
    ASSERT_FALSE(pristine_world().empty());
    WorldFolder world;
    GameRun game(world.root());
    ASSERT_TRUE(game.run_until_frame(1, 2)) << game.output();
    game.manager().current_frame->instances_of(CacheIni_23::type_id).clear();
    const double ticks_before = game.values().get(GlobalValue::frame_ticks);
    for (int i = 0; i < 3; ++i)
        game.pass();
    EXPECT_THAT(game.output(), testing::HasSubstr("Fatal error: invalid instance count"));
    EXPECT_EQ(game.manager().current_frame->index, 1);
    EXPECT_EQ(game.values().get(GlobalValue::frame_ticks), ticks_before + 3);  // its ticks are still counted
}

}  // namespace
