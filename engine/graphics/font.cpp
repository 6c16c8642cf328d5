#include "engine/graphics/font.h"

#include <FTGL/ftgl.h>

#include <iostream>

FTTextureFont* global_font = nullptr;

namespace {

bool default_font_ensured = false;

}  // namespace

void create_global_font(const char* path)
{
    if (global_font)
        return;
    global_font = new FTTextureFont(path);
    // The font is made once per process, so this is said once.
    if (global_font->Error() != 0)
        std::cout << "Could not load font '" << path << "': no text will be drawn" << std::endl;
}

void load_global_font(const std::string& path)
{
    create_global_font(path.c_str());
}

void ensure_default_font()
{
    if (default_font_ensured)
        return;
    default_font_ensured = true;
    create_global_font("Arial.ttf");
    // The font library cannot size a font whose file did not open (it would crash); such a font
    // draws nothing anyway.
    if (global_font_usable())
        global_font->FaceSize(12, 96);
}

bool global_font_usable()
{
    return global_font && global_font->Error() == 0;
}

std::string latin1_to_utf8(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size() * 2);
    for (char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            converted += byte;
        } else {
            converted += static_cast<char>(0xC0 | (code >> 6));
            converted += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return converted;
}
