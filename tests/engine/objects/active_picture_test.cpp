/*
 * Loads small PNG files, written by the tests themselves, into picture objects and checks what is
 * shared and what belongs to one object. A load goes through the image cache, keyed by path: the
 * cached entry holds the decoded pixels, and each object gets an image of its own that shares them
 * but has its own hot spot. Because the entry stays, the first successful load of a path decides
 * its pixels for later objects, while a failed load leaves no entry. The remaining tests follow
 * scale, angle and hot spot into the collision box.
 */
#include "engine/objects/active_picture.h"

#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "engine/objects/image_cache.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class ActivePictureTest : public testing::Test {
protected:
    // A width x height RGBA picture, opaque red, as a file of the test's folder.
    std::string write_picture(const std::string& name, int width, int height)
    {
        std::vector<std::uint8_t> rgba;
        // Four bytes go in per pixel, so the buffer ends up width * height * 4 bytes long, as an
        // RGBA picture needs.
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {255, 0, 0, 255});
        folder.write(name, encode_png(rgba_png(width, height, rgba)));
        return folder / name;
    }

    TempDir folder;
};

TEST_F(ActivePictureTest, ObjectsLoadingOnePathShareOneCacheEntryWithTheirOwnHotSpots)
{
    const std::string path = write_picture("shared.png", 7, 5);
    // The cache is shared by all tests in the process and may hold entries already, so its growth
    // is checked and not its size.
    const std::size_t entries = image_cache().size();
    ActivePicture first("First", 100, 100, 1), second("Second", 0, 0, 1);
    first.load(path);
    second.load(path);

    EXPECT_EQ(image_cache().size(), entries + 1);
    ASSERT_NE(first.cached_image, nullptr);
    EXPECT_EQ(first.cached_image, second.cached_image);
    EXPECT_EQ(first.cached_image, image_cache().find(path));
    // Two separate images over one pixel buffer: this is what lets the hot spots below differ
    // without decoding twice.
    EXPECT_NE(first.image.get(), second.image.get());
    EXPECT_EQ(first.image->pixels, second.image->pixels);  // shared, not decoded again
    EXPECT_EQ(first.image->source, first.cached_image);
    EXPECT_EQ(first.file_name, path);

    first.set_hotspot(10, 5);
    EXPECT_EQ(first.x, 110);  // the picture stays where it was on screen
    EXPECT_EQ(first.y, 105);
    // The box starts at position minus hot spot, (110 - 10, 105 - 5), and spans the 7 x 5 picture.
    EXPECT_EQ(first.get_box(), (CollisionBox{100, 100, 107, 105}));
    EXPECT_EQ(second.image->hot_x, 0);
    // The cached image must keep its hot spot, or the next object to load this path would start
    // with the one set by the first.
    EXPECT_EQ(first.cached_image->hot_x, 0);

    // Half of 7 x 5 is 3.5 and 2.5, and the fraction is dropped, giving 3 and 2.
    second.set_hotspot_fraction(0.5f, 0.5f);
    EXPECT_EQ(second.image->hot_x, 3);
    EXPECT_EQ(second.image->hot_y, 2);
    EXPECT_EQ(first.image->hot_x, 10);
}

TEST_F(ActivePictureTest, FailedLoadIsNotCachedAndIsTriedAgain)
{
    // Only the path is made here; the file is written later, between the two loads.
    const std::string path = folder / "later.png";
    ActivePicture picture("Picture", 10, 20, 1);
    testing::internal::CaptureStdout();
    picture.load(path);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load image \"" + path + "\"\n");
    EXPECT_EQ(picture.image, nullptr);
    EXPECT_EQ(picture.cached_image, nullptr);
    EXPECT_EQ(image_cache().find(path), nullptr);
    EXPECT_EQ(picture.image_width(), 0);
    EXPECT_EQ(picture.image_height(), 0);
    picture.set_hotspot(5, 5);  // nothing without a picture
    picture.set_hotspot_fraction(0.5f, 0.5f);
    EXPECT_EQ(picture.x, 10);
    // Without a picture the box has no extent but still sits at the object's position.
    EXPECT_EQ(picture.get_box(), (CollisionBox{10, 20, 10, 20}));

    // The same object and path now succeed, which they could not if the failure had been
    // remembered.
    write_picture("later.png", 4, 3);
    picture.load(path);
    ASSERT_NE(picture.image, nullptr);
    EXPECT_EQ(picture.image_width(), 4);
    EXPECT_EQ(picture.image_height(), 3);
    EXPECT_EQ(image_cache().find(path), picture.cached_image);
}

TEST_F(ActivePictureTest, LoadingAnotherFileReplacesThePicture)
{
    ActivePicture picture("Picture", 0, 0, 1);
    picture.load(write_picture("a.png", 4, 4));
    picture.load(write_picture("b.png", 6, 2));
    EXPECT_EQ(picture.image_width(), 6);
    EXPECT_EQ(picture.get_box(), (CollisionBox{0, 0, 6, 2}));
    testing::internal::CaptureStdout();
    // A failed load also drops the picture shown before; the 6 x 2 one must not stay behind.
    picture.load(folder / "missing.png");
    // Ends the capture and ignores the text; the message is checked in the test of failed loads.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(picture.image, nullptr);
    EXPECT_EQ(picture.get_box(), (CollisionBox{0, 0, 0, 0}));
}

TEST_F(ActivePictureTest, TransparentColourCountsOnlyForTheFirstLoadOfAPath)
{
    // An RGB picture: black and white pixels, no alpha of its own.
    PngContent content;
    content.width = 2, content.height = 1;
    content.kind = PngKind::rgb;
    content.samples = {0, 0, 0, 255, 255, 255};
    folder.write("keyed.png", encode_png(content));
    ActivePicture keyed("Keyed", 0, 0, 1), plain("Plain", 0, 0, 1);
    keyed.transparent_color = Color(0, 0, 0, 255);
    keyed.use_transparent = true;
    keyed.load(folder / "keyed.png");
    // This object asks for no transparent colour, yet gets the keyed pixels, because the path is
    // already in the cache.
    plain.load(folder / "keyed.png");
    // Alpha is the top byte of a pixel: the black one was made transparent, the white one stays
    // opaque.
    EXPECT_EQ(*plain.image->pixel_at(0, 0) >> 24, 0u);  // keyed by the first load
    EXPECT_EQ(*plain.image->pixel_at(1, 0) >> 24, 255u);
}

TEST_F(ActivePictureTest, ScaleAndAngleReachTheCollisionShape)
{
    ActivePicture picture("Picture", 50, 50, 1);
    picture.load(write_picture("scaled.png", 10, 4));
    picture.set_scale_percent(50);
    EXPECT_DOUBLE_EQ(picture.x_scale, 0.5);
    EXPECT_DOUBLE_EQ(picture.y_scale, 0.5);
    EXPECT_DOUBLE_EQ(picture.get_scale_percent(), 50);
    // Half of 10 x 4 is 5 x 2, measured from the unchanged corner (50, 50).
    EXPECT_EQ(picture.get_box(), (CollisionBox{50, 50, 55, 52}));

    picture.set_scale_percent(100);
    // 450 is one full turn plus 90 degrees. The number is not reduced, but the shape turns as for
    // 90, so the 10 x 4 picture gets a box about 4 wide and 10 high.
    picture.set_angle(450);  // kept as given
    EXPECT_DOUBLE_EQ(picture.angle, 450);
    EXPECT_DOUBLE_EQ(picture.collision.angle, 450);
    CollisionBox box = picture.get_box();
    EXPECT_EQ(box.x2 - box.x1, 4);  // a quarter turn
    EXPECT_NEAR(box.y2 - box.y1, 10, 1);

    picture.toggle_flip_x();
    EXPECT_TRUE(picture.flip_x);
    picture.toggle_flip_x();
    EXPECT_FALSE(picture.flip_x);
}

}  // namespace
