// The start of a frame's drawing: the clear to the background colour and, over it, the leading
// pictures of the first layer while they stand still.
//
// A room's sky is such a picture: a gradient scaled over the whole screen through a colour
// shader, which costs a software renderer more than the rest of the frame together, yet changes
// only with the room. The opening keeps its pixels once drawn and copies them back while nothing
// they depend on changed: the background colour, the first layer's scroll and the key of every
// picture it holds.
#pragma once

#include <cstddef>

#include "engine/objects/drawing_key.h"

class Frame;

class FrameOpening {
public:
    FrameOpening() = default;
    ~FrameOpening();  // needs the GL context once the opening has been kept
    FrameOpening(const FrameOpening&) = delete;
    FrameOpening& operator=(const FrameOpening&) = delete;

    // Clears the bound render target to the frame's background colour and draws the first
    // layer's leading instances that can describe their drawing (hidden ones draw nothing), with
    // the layer's scroll. Gives how many of the layer's instances it took care of: the layer's
    // own drawing starts after them.
    std::size_t draw(Frame& frame);

private:
    // The number of leading instances whose drawing the key holds; 0 when there is nothing to keep.
    static std::size_t describe(const Frame& frame, DrawingKey& key);
    void keep(const DrawingKey& key);
    void copy_back();

    DrawingKey kept_key_;
    DrawingKey key_;  // this drawing's, reused from tick to tick
    unsigned texture_ = 0, framebuffer_ = 0;
};
