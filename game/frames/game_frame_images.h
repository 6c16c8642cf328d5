// The bank pictures that the game frame's first start decodes: every record that an object type
// shows, except the two that the image preloader frame decodes itself.
#pragma once

#include <vector>

class Image;

// The records, in bank order.
std::vector<Image*> game_frame_bank_records();

// Decodes those of them that are not decoded yet from the image bank, on every core.
void preload_game_frame_images();
