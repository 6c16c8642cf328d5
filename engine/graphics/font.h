// The one font every text of the game is drawn with: a TrueType file rendered through an FTGL
// texture font, created once per process and sized 12 points at 96 dpi at the first text draw.
//
// The start-up frame loads the game's own font file; when no font exists by the first draw,
// "Arial.ttf" in the working directory is tried. A font whose file did not open (missing, or not
// a font) draws nothing; its creation prints "Could not load font '<file>': no text will be drawn".
#pragma once

#include <string>
#include <string_view>

class FTTextureFont;

extern FTTextureFont* global_font;  // null until created; never replaced or destroyed

// Creates the global font from the file unless one exists already.
void create_global_font(const char* path);
void load_global_font(const std::string& path);
// On its first call only: creates the font from "Arial.ttf" when none exists, then sets its size.
void ensure_default_font();
// True when the global font exists and its file opened.
bool global_font_usable();

// The game's texts are 8-bit Latin-1; the font reads UTF-8. Every text is converted on its way
// to the font, for measuring and for drawing alike.
std::string latin1_to_utf8(std::string_view text);
