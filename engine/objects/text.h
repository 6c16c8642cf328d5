// The text object kind: one line of text in the global font inside the object's rectangle
// (width x height), placed by alignment flags, with a list of paragraphs to switch between.
#pragma once

#include <string>
#include <vector>

#include "engine/objects/frame_object.h"

class Text : public FrameObject {
public:
    // Alignment flags.
    static constexpr int centre_horizontally = 1;
    static constexpr int align_right = 2;
    static constexpr int centre_vertically = 4;

    Text(std::string name, int x, int y, int type_id);

    // Horizontally by the text's bounding box; vertically the line is centred by the font's line
    // height with bit 4, else it starts at the top. The baseline lies one ascender below.
    void draw() override;
    CollisionBase* get_collision() override { return &box; }

    void set_text(std::string new_text) { text = std::move(new_text); }
    int paragraph_count() const { return static_cast<int>(paragraphs.size()); }
    // The index is clamped to the list; an empty list gives the empty text.
    std::string get_paragraph(int index) const;

    std::vector<std::string> paragraphs;
    std::string text;  // Latin-1 bytes, as the game's data holds them
    bool text_set = false;
    Color text_color;  // the glyphs' colour and opacity; the blend colour is not used
    int alignment = 0;
    InstanceBox box{this};
};
