// The image bank: one file of complete PNG files stored back to back, read by byte offset.
//
// The file is mapped into memory on the first bank load and stays mapped for the rest of the
// process, so a later set_image_bank_path (declared in image.h) changes nothing once a bank
// picture was loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

class Image;

// Decodes the PNG that starts at offset in the bank, opening the bank first when it is not open
// yet. Null when the bank cannot be opened (one line says so, once per path set) or the picture
// does not decode; a picture that does not decode is not reported here (see below).
std::shared_ptr<std::uint32_t[]> load_bank_png(int offset, int& width, int& height);

// After the bank's pictures were loaded: one line on standard output naming the bank and how many
// of the records are left without a picture (a bank cut short or damaged); nothing when all have
// one, or when the bank did not open (which was said already).
void report_unread_bank_pictures(std::span<Image* const> records);

// The bank's bytes, opening it first as the first bank load would; empty when it cannot be
// opened. Any thread may read them.
std::span<const std::uint8_t> image_bank_bytes();
