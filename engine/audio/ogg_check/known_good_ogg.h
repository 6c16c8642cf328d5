// A tiny Ogg Vorbis file that every working checker passes (a tenth of a second of a tone, mono,
// 8000 Hz, as libvorbisenc writes it), held in the program: a checker that fails on it is broken,
// whatever the files it refused.
#pragma once

#include <string>

const std::string& known_good_ogg();
