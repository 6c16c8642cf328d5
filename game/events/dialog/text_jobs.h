// Bitmap-font texts: a text job (an invisible object holding the text still to be written and
// the pen) turns its text into one letter object per character when the loop "Blit Text" runs.
// The letters carry their job's tag in string 0, by which later events find them again.
#pragma once

#include <string>

#include "engine/core/frame.h"
#include "game/objects/object_types.h"

// Tags of the game's texts, and the line widths they are laid out in.
inline const std::string speak_text_tag = "Speak Text";
inline const std::string achievement_text_tag = "Achievement Description";
constexpr double speak_text_width = 190;

// A new pending text job with the pen at (x, y), the baseline of the first line, on the layer
// where its letters will appear; its letters go to the front of that layer.
TextGenerator_134* create_text_job(Frame& frame, int x, int y, int layer, const std::string& text, double width,
                                   const std::string& tag);

// The letters of the texts with the tag, in creation order.
SelectionList tagged_letters(Frame& frame, const std::string& tag);
void destroy_letters(Frame& frame, const std::string& tag);
