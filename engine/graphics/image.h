// One picture: a hot spot, an action point, decoded RGBA pixels and its OpenGL texture.
//
// Bank pictures are static records holding their byte offset in the image bank; they are
// decoded only by an explicit load and uploaded on first draw, and keep both until the process
// ends. Loose pictures are read from PNG files. A copy shares the pixels and texture of its source
// (which must outlive it) and has its own hot spot and action point.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/objects/color.h"

class Image {
public:
    Image() = default;
    // A bank record: the picture's PNG starts at offset in the image bank.
    constexpr Image(int bank_offset, int hot_spot_x, int hot_spot_y, int action_point_x, int action_point_y)
        : offset(bank_offset), hot_x(hot_spot_x), hot_y(hot_spot_y), action_x(action_point_x),
          action_y(action_point_y)
    {
    }
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Decodes a bank picture unless it is decoded already.
    void load();
    // Reads a loose PNG file (the path is used as given). With a transparent colour, a PNG
    // without alpha of its own gets alpha 0 on every pixel of exactly that colour. Prints
    // "Could not load image "<path>"" and stays without pixels when the file is unusable.
    void load_from_file(const std::string& path, int hot_spot_x, int hot_spot_y, int action_point_x,
                        int action_point_y, std::optional<Color> transparent = std::nullopt);
    // Takes pixels decoded elsewhere (the bank preload decodes on worker threads).
    void adopt_pixels(std::shared_ptr<std::uint32_t[]> decoded, int decoded_width, int decoded_height);
    // Shares the source's pixels and texture; takes its hot spot and action point.
    void copy_from(Image& source_image);

    // Creates the texture from the pixels unless it exists (a copy uploads through its source).
    void upload_texture();
    // Draws the picture with its hot spot at (x, y), turned counter-clockwise by angle degrees,
    // scaled, optionally mirrored left to right. A background texture is bound on unit 1 for
    // the object's shader. A picture without pixels draws nothing.
    void draw(double x, double y, double angle, double scale_x, double scale_y, bool flip, bool pass_through,
              unsigned background_texture);

    // The pixel at column x, row y of a decoded picture (no bounds checks: callers check).
    std::uint32_t* pixel_at(int x, int y) const { return pixels + x + static_cast<std::ptrdiff_t>(y) * width; }
    bool is_loaded() const { return pixels != nullptr; }

    int offset = -1;  // in the image bank; -1 for a picture that is not a bank picture
    int hot_x = 0, hot_y = 0;
    int action_x = 0, action_y = 0;
    unsigned texture = 0;
    std::uint32_t* pixels = nullptr;  // width x height, red in the low byte, rows top to bottom
    int width = 0, height = 0;
    Image* source = nullptr;  // set on copies

private:
    // Gives up what the image holds: an owning image frees its pixels and deletes its texture.
    void release();

    std::shared_ptr<std::uint32_t[]> owned_pixels_;  // may share a block with other pictures
};

// Where bank pictures are read from: "./Sprites.dat" until set. Prints
// "Setting image file to: <path>". Has no effect once a bank picture was loaded.
void set_image_bank_path(const std::string& path);
