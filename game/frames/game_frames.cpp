#include "game/frames/game_frames.h"

#include "game/frames/frame1.h"

namespace {

// The frames whose events are not written yet hold only their names and colours.
std::unique_ptr<Frame> plain_frame(const char* name, Color color, int index, GameManager& manager)
{
    return std::make_unique<Frame>(name, 930, 524, color, index, &manager);
}

}  // namespace

FrameTable make_game_frames(GameManager& manager)
{
    Color black(0, 0, 0, 255);
    return {
        std::make_unique<Frame1>(&manager),
        plain_frame("Load Images", black, 1, manager),
        plain_frame("Game", Color(75, 46, 46, 255), 2, manager),
        plain_frame("Error", black, 3, manager),
        plain_frame("Jump To Game", black, 4, manager),
    };
}
