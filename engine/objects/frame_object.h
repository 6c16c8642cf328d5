// The base of every object a frame holds: position, direction, type, alterable values and
// strings, blend colour, layer, visibility, shader and its parameters, and the destroy request.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/objects/collision.h"
#include "engine/objects/color.h"
#include "engine/objects/selection_list.h"
#include "engine/objects/value_stores.h"

class DrawingKey;
class Frame;
class Image;
class KeptEnlargement;
class Shader;

class FrameObject {
public:
    // Positions stay within this many pixels of the origin, and a picture's size, turned and
    // scaled, and its hot spot within extent_limit: far beyond any room (930 x 524), and near
    // enough that a position plus an extent or an offset, or the distance between two positions,
    // is still an int whatever number a world or a script gives.
    static constexpr int position_limit = 1 << 29;
    static constexpr int extent_limit = 1 << 28;

    FrameObject(std::string name, int x, int y, int type_id);
    virtual ~FrameObject();
    FrameObject(const FrameObject&) = delete;
    FrameObject& operator=(const FrameObject&) = delete;

    virtual void draw() {}
    // Adds to the key everything the object's drawing depends on, so that a frame may keep the
    // drawing while the key stays the same. False, leaving the key unfinished, when the kind
    // cannot tell (the default): its drawing is then made anew every time.
    virtual bool describe_drawing(DrawingKey& key) const { return false; }
    virtual void update(float dt) {}
    virtual void set_direction(int value) { direction = value & 31; }
    virtual int get_direction() const { return direction; }
    // The object's collision shape; kinds without one give null and collide with nothing.
    virtual CollisionBase* get_collision() { return nullptr; }

    // Only the kinds that event code gives values and strings call this in their constructors.
    void create_alterables();

    // A position is held within position_limit pixels of the origin either way.
    void set_position(int new_x, int new_y) { set_x(new_x), set_y(new_y); }
    void set_x(int new_x) { x = std::clamp(new_x, -position_limit, position_limit); }
    void set_y(int new_y) { y = std::clamp(new_y, -position_limit, position_limit); }
    void set_visible(bool show) { visible = show; }
    void set_layer(int index);

    // Draw order inside the layer: the first entry of the layer's list is drawn first, at the back.
    int index_in_layer() const;
    void move_in_layer(int position);  // -1 appends
    void move_to_back() { move_in_layer(0); }
    void move_to_front() { move_in_layer(-1); }
    void move_behind(FrameObject* other);
    void move_in_front_of(FrameObject* other);

    void set_blend_rgb(int bgr);  // 0xBBGGRR; alpha unchanged

    void set_shader(Shader* new_shader);
    void set_shader_parameter(const std::string& parameter, double value);
    void set_shader_color(const std::string& parameter, Color color);
    double get_shader_parameter(const std::string& parameter);

    // Queues the object for deletion at the end of the frame's tick; a second call does nothing.
    void destroy();

    // Collision tests. An object queued for destruction collides with nothing.
    bool overlaps(FrameObject* other);
    bool mouse_over();
    bool overlaps_background();  // against the obstacle mask of the object's layer
    // Box queries need a kind with a shape; without one the box is empty at the object's position.
    bool outside_frame();
    int box_edge(int index);  // 0 x1, 1 y1, 2 x2, 3 y2
    CollisionBox get_box();

    // Draws one picture of the object through its shader, if it has one. The caller has set the
    // GL colour from the blend colour.
    void draw_image(Image* image, double draw_x, double draw_y, double angle, double scale_x, double scale_y,
                    bool flip, bool pass_through);
    // Adds the blend colour, the shader and its parameters to the key; false when the shader reads
    // the screen behind the object, which the key cannot hold.
    bool describe_colour_and_shader(DrawingKey& key) const;

    bool is_direction(int value) const { return get_direction() == value; }
    bool direction_in_mask(int mask) const;

    // The layer list this object is drawn from, or null when its layer index names no layer.
    SelectionList* layer_list() const;

    std::string name;
    int x, y;
    int width = 0, height = 0;
    int direction = 0;
    int type_id;
    std::unique_ptr<AlterableValues> values;
    std::unique_ptr<AlterableStrings> strings;
    Color blend_color;
    int layer_index = 0;
    bool visible = true;
    Frame* frame = nullptr;
    Shader* shader = nullptr;
    std::unique_ptr<std::map<std::string, double>> shader_parameters;
    std::unique_ptr<KeptEnlargement> kept_enlargement;  // made for the first picture drawn enlarged
    bool destroying = false;
    double handle;  // this object's entry in the object handle table (see InstanceRef)
};
