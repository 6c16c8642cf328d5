// A font file that is not a font: the one font of the process draws nothing, and its file is
// named once. A program of its own, since the font is made once per process.
#include "engine/graphics/font.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(FontFile, ThatIsNotAFontIsNamedOnceAndDrawsNothing)
{
    TempDir folder;
    folder.write("Font.ttf", "<html>not found</html>");
    folder.write("Arial.ttf", "also not a font");
    ScopedWorkingDirectory in_folder(folder.path());

    testing::internal::CaptureStdout();
    load_global_font("Font.ttf");
    ensure_default_font();           // a font exists already: Arial is not tried
    load_global_font("Arial.ttf");   // nor made again
    ensure_default_font();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not load font 'Font.ttf': no text will be drawn\n");
    EXPECT_FALSE(global_font_usable());
}

}  // namespace
