// Text placement read back from the screen (under Xvfb), in the packaged DejaVu Sans Mono.
#include "engine/objects/text.h"

#include <GL/glew.h>

#include <FTGL/ftgl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graphics/font.h"
#include "tests/support/gl_test_context.h"

namespace {

const char* const test_font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The rectangle of the pixels that differ from black, in screen coordinates.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Ink ink_in(const Picture& picture, int origin_x, int origin_y)
{
    Ink ink;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            Rgba pixel = picture.at(x, y);
            if (pixel[0] + pixel[1] + pixel[2] == 0)
                continue;
            ink.left = std::min(ink.left, origin_x + x), ink.right = std::max(ink.right, origin_x + x);
            ink.top = std::min(ink.top, origin_y + y), ink.bottom = std::max(ink.bottom, origin_y + y);
        }
    return ink;
}

class TextDraw : public OffscreenTest {
protected:
    void SetUp() override
    {
        OffscreenTest::SetUp();
        if (HasFatalFailure())
            return;
        load_global_font(test_font);  // the first font of the process wins; all these tests load this one
        ensure_default_font();
        ASSERT_TRUE(global_font_usable());
    }

    // Draws one text and gives its ink, read from a band around its rectangle.
    Ink draw(const std::string& line, int alignment, int x, int y, int width, int height)
    {
        Text text("Caption", x, y, 1);
        text.set_text(line);
        text.alignment = alignment;
        text.width = width, text.height = height;
        text.draw();
        return ink_in(target->read(x - 20, y - 20, width + 40, height + 40), x - 20, y - 20);
    }

    double text_width(const std::string& line)
    {
        FTBBox bounds = global_font->BBox(latin1_to_utf8(line).c_str());
        return bounds.Upper().X() - bounds.Lower().X();
    }

};

TEST_F(TextDraw, HorizontalAlignmentMovesTheTextByItsBoundingBox)
{
    const int x = 100, width = 301;
    const double measured = text_width("Volume");
    const Ink left = draw("Volume", 4, x, 40, width, 20);
    const Ink right = draw("Volume", 6, x, 100, width, 20);
    const Ink centred = draw("Volume", 7, x, 160, width, 20);
    ASSERT_FALSE(left.empty());
    // Glyphs land on whole pixels, so the same text only moves by the pen's change.
    EXPECT_EQ(right.left - left.left, int(std::trunc(x + width - measured)) - x);
    EXPECT_EQ(centred.left - left.left, int(std::trunc(x + (width - measured) * 0.5)) - x);
    EXPECT_EQ(right.right - right.left, left.right - left.left);
    EXPECT_NEAR(right.right, x + width - 1, 2);  // the ink ends at the rectangle's right edge
}

TEST_F(TextDraw, VerticalCentringUsesTheLineHeight)
{
    const int y = 200, height = 37;
    const Ink top = draw("Hj", 0, 50, y, 100, height);  // no bit 4: the line starts at the top
    const Ink centred = draw("Hj", 4, 300, y, 100, height);
    const double ascender = global_font->Ascender(), line_height = global_font->LineHeight();
    EXPECT_EQ(centred.top - top.top,
              int(std::trunc(y + ascender + height * 0.5 - line_height * 0.5)) - int(std::trunc(y + ascender)));
    EXPECT_NEAR(top.top, y + ascender - 12, 2);  // a capital reaches about one cap height above the baseline
}

TEST_F(TextDraw, Latin1TextIsDrawnAsItsCharacters)
{
    const Ink accented = draw("caf\xE9", 4, 100, 100, 200, 20);
    const Ink plain = draw("cafe", 4, 400, 100, 200, 20);
    EXPECT_EQ(accented.right - accented.left, plain.right - plain.left);
    EXPECT_DOUBLE_EQ(text_width("caf\xE9"), text_width("cafe"));
    const Ink e_acute = draw("\xE9", 4, 100, 150, 100, 20);
    const Ink e = draw("e", 4, 400, 150, 100, 20);
    EXPECT_LT(e_acute.top, e.top);  // the accent reaches above the e
    EXPECT_EQ(e_acute.bottom, e.bottom);
}

TEST_F(TextDraw, MatchesTheReferencePicture)
{
    const struct {
        const char* line;
        int alignment, y;
        Color colour;
    } texts[] = {
        {"Left, centred vertically", 4, 10, Color(255, 255, 255, 255)},
        {"Right-aligned", 6, 40, Color(255, 200, 0, 255)},
        {"Centred", 7, 70, Color(0, 200, 255, 255)},
        {"Top, no bit 4", 0, 100, Color(255, 255, 255, 128)},
        {"\xC4mbiance Volume caf\xE9", 4, 130, Color(120, 255, 120, 255)},
    };
    for (const auto& t : texts) {
        Text text("Caption", 10, t.y, 1);
        text.set_text(t.line);
        text.alignment = t.alignment;
        text.text_color = t.colour;
        text.width = 300, text.height = 26;
        text.draw();
    }
    EXPECT_TRUE(matches_reference(target->read(0, 0, 320, 160),
                                  source_tree_path("tests/engine/objects/references/text_alignment.png")));
}

}  // namespace
