// Reads back what the text blitter wrote: the letters of one tag, each turned back into its
// character through the font's character set. Spaces are no letters, so words come out joined.
#pragma once

#include <string>

#include "game/events/event_list/event_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "game/frames/frame3.h"

inline std::string blitted_text(Frame3& frame, const std::string& tag)
{
    // An empty job learns the character set from the default settings line and is done at once.
    TextGenerator_134* probe = create_text_job(frame, 0, 0, 2, "", 100, "character set probe");
    frame.loop_blit_text();
    const std::string set = string_of(probe, TextGenerator_134::character_set);
    std::string text;
    for (FrameObject* letter : tagged_letters(frame, tag)) {
        const int index = as_active(letter)->current_frame_index() - 1;
        if (!letter->destroying && index >= 0 && index < int(set.size()))
            text += set[index];
    }
    return text;
}

inline std::string without_spaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}
