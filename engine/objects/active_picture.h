// The picture object kind: shows one PNG picture loaded at run time through the image cache; it
// can be flipped, scaled, rotated and given another hot spot.
//
// Each object draws its own copy of the cached picture: the copy shares the pixels and texture
// and has its own hot spot.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/frame_object.h"
#include "engine/objects/sprite_collision.h"

class ActivePicture : public FrameObject {
public:
    ActivePicture(std::string name, int x, int y, int type_id);

    void draw() override;
    CollisionBase* get_collision() override { return &collision; }

    // Takes the picture of the file from the cache, loading it on a miss; a picture that does not
    // load leaves the object without one (and is tried again by the next load). The transparent
    // colour counts only for the load that puts a file into the cache.
    void load(const std::string& path);
    // Leaves the object without a picture, as a load of a file that does not exist would.
    void release_image();

    // Without a picture these do nothing. The picture stays where it is on screen: the position
    // moves by the change of hot spot.
    void set_hotspot(int hx, int hy);
    void set_hotspot_fraction(float fx, float fy);  // of the picture's size, truncated

    // Stores a paste of a rectangle of the cached picture into the background of the object's
    // layer; prints "Invalid image paste: " and the file name without a picture.
    void paste_image_region(int dest_x, int dest_y, int src_x, int src_y, int width, int height, int type);

    void toggle_flip_x() { flip_x = !flip_x; }
    void set_scale_percent(double percent);
    double get_scale_percent() const { return x_scale * 100.0; }
    void set_angle(double degrees);  // kept as given
    int image_width() const;
    int image_height() const;

    std::unique_ptr<Image> image;   // this object's copy of the cached picture
    Image* cached_image = nullptr;  // the cache entry the copy shares; lives for the whole run
    bool flip_x = false;
    std::string file_name;  // the converted path of the last load
    Color transparent_color;
    bool use_transparent = false;
    double x_scale = 1.0, y_scale = 1.0;
    double angle = 0.0;
    SpriteCollision collision{this};
};
