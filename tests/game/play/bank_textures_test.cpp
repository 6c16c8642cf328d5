// The image bank's pictures keep the texture of their first drawing until the process ends, also
// those that the screen stopped showing long ago.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <map>

#include "game/assets/image_bank.h"
#include "tests/game/play/play_session.h"

namespace {

std::map<const Image*, unsigned> bank_textures()
{
    std::map<const Image*, unsigned> textures;
    for (const Image& picture : image_bank)
        if (picture.texture)
            textures[&picture] = picture.texture;
    return textures;
}

TEST(BankTextures, StayFromTheFirstDrawingToTheEndOfTheRun)
{
    WorldFolder world;
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    // What the start-up, the room's fade-in and its first ticks drew, much of it not shown since.
    const std::map<const Image*, unsigned> drawn_by_now = bank_textures();
    ASSERT_FALSE(drawn_by_now.empty());

    play.ticks(10 * 60);
    for (const auto& [picture, texture] : drawn_by_now) {
        EXPECT_EQ(picture->texture, texture) << "picture " << picture - image_bank;
        EXPECT_TRUE(glIsTexture(texture)) << "picture " << picture - image_bank;
    }
}

}  // namespace
