// The image bank: one file of complete PNG files stored back to back, read by byte offset.
//
// The file is opened on the first bank load and stays open for the rest of the process, so a
// later set_image_bank_path (declared in image.h) changes nothing once a bank picture was loaded.
#pragma once

#include <cstdio>

// The open bank file, opening it first when it is not open yet; null when it cannot be opened
// (one line says so, once per path set).
std::FILE* image_bank_file();
