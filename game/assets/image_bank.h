// The image bank's records: one static Image per picture of "Sprites.dat", in bank order, so a
// record's index is its bank picture number and the offsets rise with it. The records are
// generated from the object type tables at build time (tools/make-image-manifest).
#pragma once

#include "engine/graphics/image.h"

inline constexpr int image_bank_size = 23036;

extern Image image_bank[image_bank_size];

// The record whose PNG starts at this byte offset of the bank, or nullptr when none does. The
// game's own code names a few pictures by their offset.
Image* image_at_offset(int offset);
