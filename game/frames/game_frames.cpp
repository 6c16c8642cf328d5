/*
 * Builds the table in frame number order, since a frame's place is its number: Frame1 is 0, Frame5
 * is 4.
 */
#include "game/frames/game_frames.h"

#include "game/frames/frame1.h"
#include "game/frames/frame2.h"
#include "game/frames/frame3.h"
#include "game/frames/frame4.h"
#include "game/frames/frame5.h"

FrameTable make_game_frames(GameManager& manager)
{
    return {
        std::make_unique<Frame1>(&manager), std::make_unique<Frame2>(&manager), std::make_unique<Frame3>(&manager),
        std::make_unique<Frame4>(&manager), std::make_unique<Frame5>(&manager),
    };
}
