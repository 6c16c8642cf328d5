// The animated object kind: shows one picture of its type's animation table at a time, advances
// through the pictures once per tick at a speed, turns through 32 directions, can be rotated and
// scaled, and collides through its picture.
//
// Animation speeds count ticks, not seconds: every tick adds the speed to a counter, and each
// full 100 above 100 moves one picture on. An animation id, frame or direction that the table
// does not hold prints one of "Invalid animation: ", "Invalid frame: " or "Invalid image draw ("
// and the object shows nothing; it never reads outside the table.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/animation.h"
#include "engine/objects/frame_object.h"
#include "engine/objects/sprite_collision.h"

class Active : public FrameObject {
public:
    Active(std::string name, int x, int y, int type_id);

    void draw() override;
    bool describe_drawing(DrawingKey& key) const override;
    void update(float dt) override;  // the animation advance; dt is not used
    void set_direction(int value) override;
    CollisionBase* get_collision() override { return collision.get(); }

    // Building the type's table (animation_table must be set), once per type.
    void add_direction(int animation_id, int direction_index, int minimum_speed, int maximum_speed, bool loops,
                       int back_to_frame);
    void add_frame(int animation_id, int direction_index, Image* image);
    void fill_missing_directions();

    // Makes the collision shape (box-only as the object's flag says now) and shows the current
    // picture. Set the table, the flag and the animation first.
    void init_collision();

    // Another animation restarts at frame 0 (unless a frame is forced); the counter keeps its value.
    void set_animation(int id);
    int get_animation() const { return animation; }
    bool is_animation(int id) const { return animation == id; }
    // A forced frame is shown instead of the frame and stops the advance until restored.
    void force_frame(int index);
    void restore_frame();
    void force_speed(int speed);  // -1 releases it
    void force_direction(int value);  // for the rest of the object's life
    int current_frame_index() const { return forced_frame != -1 ? forced_frame : frame_index; }
    void stop_animation() { stopped = true; }
    void start_animation() { stopped = false; }

    // Kept from 0 to 360 (computed in float).
    void set_angle(double degrees);
    double get_angle() const { return angle; }
    void set_scale(double factor);
    void set_x_scale(double factor);
    void set_y_scale(double factor);
    int action_x() const { return x + action_offset_x; }
    int action_y() const { return y + action_offset_y; }

    // Stores a paste of the current picture, whole and untransformed, into the background of the
    // object's layer (type 1: the obstacle mask, else the picture).
    void paste_into_background(int type);

    // The direction whose frames play (the forced one when set), or null when the table holds none.
    Direction* get_direction_data() const;
    // The picture of the current frame, or null (with its message) when there is none.
    Image* get_image() const;
    // Clamps the frame in use to the direction's frames and gives its picture to the collision shape.
    void update_frame();
    // The action point relative to the position, turned and scaled like the picture.
    void update_action_point();

    AnimationTable* animation_table = nullptr;  // the type's; not owned
    int animation = 0;
    int animation_direction = 0;  // follows the object's direction through set_direction
    int frame_index = 0;
    int forced_frame = -1, forced_speed = -1, forced_direction = -1;  // -1 = none
    unsigned animation_counter = 0;
    double angle = 0.0;
    std::unique_ptr<SpriteCollision> collision;
    double x_scale = 1.0, y_scale = 1.0;
    int action_offset_x = 0, action_offset_y = 0;
    bool box_only = false;  // collisions use the whole box rather than the picture's pixels
    bool stopped = false;

private:
    void set_scales(double new_x_scale, double new_y_scale);
    void transform_changed();
};
