/*
 * Draws one line of text through the shared FTGL font and looks up paragraphs by index. Drawing
 * measures the converted line first, because the alignment flags place the pen by its width.
 */
#include "engine/objects/text.h"

#include <GL/glew.h>

#include <FTGL/ftgl.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/font.h"

Text::Text(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
    create_alterables();
}

std::string Text::get_paragraph(int index) const
{
    // Tested first because std::clamp needs a lower bound no greater than the upper, and an empty
    // list would give 0 and -1.
    if (paragraphs.empty())
        return {};
    return paragraphs[std::clamp(index, 0, paragraph_count() - 1)];
}

void Text::draw()
{
    ensure_default_font();
    if (!global_font_usable())
        return;
    const std::string line = latin1_to_utf8(text);
    glColor4ub(text_color.r, text_color.g, text_color.b, text_color.a);
    glPushMatrix();

    const FTBBox bounds = global_font->BBox(line.c_str());
    const double text_width = bounds.Upper().X() - bounds.Lower().X();
    double pen_x = x, pen_y = y + global_font->Ascender();
    // In a width of 200, a text 60 wide starts 70 in when centred and 140 in when right-aligned;
    // with both flags set, centring wins.
    if (alignment & centre_horizontally)
        pen_x += (width - text_width) * 0.5;
    else if (alignment & align_right)
        pen_x += width - text_width;
    if (alignment & centre_vertically)
        pen_y += height * 0.5 - global_font->LineHeight() * 0.5;

    // Whole pixels keep the glyphs sharp; the font draws upwards, the screen grows downwards.
    glTranslated(std::trunc(pen_x), std::trunc(pen_y), 0.0);
    // Follows the translation, so that the flip is about the baseline and not the screen's origin.
    glScaled(1.0, -1.0, 1.0);
    global_font->Render(line.c_str());
    glPopMatrix();
}
