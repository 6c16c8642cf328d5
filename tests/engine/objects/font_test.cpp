// The font chosen over a run: these steps share the process-wide font, so they run in one test
// and nothing else in this program touches the font.
#include "engine/graphics/font.h"

#include <FTGL/ftgl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

TEST(GlobalFont, FallsBackToArialInTheWorkingDirectoryAndIsMadeOnce)
{
    TempDir folder;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "Arial.ttf");
    ScopedWorkingDirectory in_folder(folder.path());

    EXPECT_EQ(global_font, nullptr);
    ensure_default_font();  // the first text draw, before any font was loaded
    ASSERT_NE(global_font, nullptr);
    EXPECT_TRUE(global_font_usable());
    EXPECT_EQ(global_font->FaceSize(), 12u);
    const float ascender = global_font->Ascender();

    FTTextureFont* const first = global_font;
    load_global_font("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");  // too late: no effect
    create_global_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ensure_default_font();
    EXPECT_EQ(global_font, first);
    EXPECT_EQ(global_font->FaceSize(), 12u);
    EXPECT_FLOAT_EQ(global_font->Ascender(), ascender);
}

}  // namespace
