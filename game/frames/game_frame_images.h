// The bank pictures that the game frame's first start decodes: every record that an object type
// shows, except the two that the image preloader frame decodes itself.
#pragma once

#include <vector>

class Image;

// The records, in bank order.
std::vector<Image*> game_frame_bank_records();

// Starts decoding those records on worker threads, once per process, while the frames go on;
// the records themselves only get their pictures from preload_game_frame_images. The image
// preloader frame calls it once the bank is open.
void start_game_frame_preload();

// Gives the records their pictures: finishes the preload started before, or decodes them now on
// every core. Then one line says how many of the pictures that the game shows (the image
// preloader's own included) the bank could not give, when any.
void preload_game_frame_images();
