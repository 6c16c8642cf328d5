// Objects pasting their pictures into the background of their layer.
#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/layer_background.h"
#include "tests/engine/objects/test_pictures.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class ObjectPastes : public testing::Test {
protected:
    ObjectPastes()
    {
        // Two layers, so that a test can see a paste reach the layer of its object and leave the
        // other one without a background.
        frame.add_layer(1, 1, true);
        frame.add_layer(1, 1, true);
    }
    Frame frame{"Test", 930, 524, Color(), 0, nullptr};
};

TEST_F(ObjectPastes, AnActivePastesItsPictureAtItsHotSpotIntoItsLayer)
{
    TestType type;
    type.table.add_direction(0, 0, 0, 100, false, 0);
    TestPicture& picture = type.picture(6, 4, opaque_red, 2, 1);
    type.table.add_frame(0, 0, &picture.image);
    Active* active = type.make(100, 50).release();
    active->set_angle(90);  // angle and scale are not applied to pastes
    frame.add_object(active, 1);

    active->paste_into_background(1);
    // An ASSERT, because the lines below dereference the background and must not run without one.
    ASSERT_NE(frame.layers[1]->background, nullptr);
    EXPECT_EQ(frame.layers[0]->background, nullptr);
    const LayerBackground& background = *frame.layers[1]->background;
    ASSERT_EQ(background.pastes().size(), 1u);
    const PasteCommand& paste = background.pastes()[0];
    // The command refers to the picture by pointer and holds no pixels of its own, so the picture
    // must still exist when rebuild() paints it.
    EXPECT_EQ(paste.image, &picture.image);
    // The object's position less the hot spot: 100 - 2 = 98 and 50 - 1 = 49. The size stays 6 x 4
    // in spite of the quarter turn.
    EXPECT_EQ(paste.dest_x, 98);
    EXPECT_EQ(paste.dest_y, 49);
    EXPECT_EQ(paste.width, 6);
    EXPECT_EQ(paste.height, 4);
    EXPECT_EQ(paste.type, 1);
    EXPECT_FALSE(frame.background_obstacle_at(100, 50));  // stored, not yet painted
    frame.layers[1]->background->rebuild();
    EXPECT_TRUE(frame.background_obstacle_at(100, 50));
}

TEST_F(ObjectPastes, APictureObjectPastesARegionOfItsCachedPicture)
{
    TempDir folder;
    std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
    folder.write("tile.png", encode_png(rgba_png(8, 8, rgba)));
    auto* picture = new ActivePicture("Paster", 0, 0, 3);
    frame.add_object(picture, 0);

    testing::internal::CaptureStdout();
    // With no picture loaded the paste is refused with a message, and the layer does not even get
    // an empty background.
    picture->paste_image_region(0, 0, 0, 0, 4, 4, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid image paste: \n");
    EXPECT_EQ(frame.layers[0]->background, nullptr);

    picture->load(folder / "tile.png");
    // A region of 4 x 4 from (4, 4) ends exactly at the edges of the 8 x 8 picture.
    picture->paste_image_region(10, 20, 4, 4, 4, 4, 0);
    const PasteCommand& paste = frame.layers[0]->background->pastes().at(0);
    EXPECT_EQ(paste.image, picture->cached_image);  // outlives the object
    EXPECT_EQ(paste.src_x, 4);
    EXPECT_EQ(paste.dest_y, 20);
}

}  // namespace
