// A frame is one scene of the game: it owns its instances and layers, keeps the input flags of
// the current tick and runs one tick at a time for the main loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_opening.h"
#include "engine/core/layer.h"
#include "engine/objects/color.h"
#include "engine/objects/selection_list.h"

class GameManager;
class GlobalStrings;
class GlobalValues;
class Media;

constexpr int key_code_count = 326;   // stored key numbering: printable keys, special keys 256-325
constexpr int mouse_button_count = 8;

class Frame {
public:
    static constexpr int logical_width = 930;
    static constexpr int logical_height = 524;

    Frame(std::string frame_name, int frame_width, int frame_height, Color background, int frame_index,
          GameManager* game_manager);
    virtual ~Frame();  // deletes what the frame still holds
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // The frame's start, run by GameManager::set_frame once the frame holds the globals.
    virtual void on_start() {}
    // The frame's event list: once per tick, after the instances' updates, before the destroy
    // queue is drained.
    virtual void handle_events() {}

    // One tick; false when the frame asks to quit.
    bool update(float dt);
    // Draws into the bound render target: clear, then every layer with its scroll.
    void draw();
    // Puts the layer's scroll into the model-view matrix.
    void apply_layer_scroll(const Layer& layer) const;
    // Ends the frame when it is left: everything it holds is deleted, run_count grows.
    void reset();

    Layer& add_layer(double scroll_coef_x, double scroll_coef_y, bool show);
    void add_object(FrameObject* object, int layer);
    void add_backdrop(FrameObject* object, int layer);
    void move_to_layer(FrameObject* object, int layer);

    // The layer's draw list, or null when the index names no layer.
    SelectionList* layer_instances(int layer);
    Layer* layer_at(int layer);

    // The type's list in creation order (made empty on first use, and kept).
    SelectionList& instances_of(int type_id) { return instances_by_type[type_id]; }
    // How many of the type's instances are not queued for destruction: counted as they are
    // queued, not by looking at each.
    std::size_t instances_alive(int type_id);
    // Queues a listed instance, or one being listed, for deletion at the end of this tick.
    void queue_destruction(FrameObject* object);
    // The instances of several types addressed together (a qualifier), type by type in list
    // order. The list of type ids ends with 0.
    SelectionList qualifier_instances(const int* type_ids);
    // The first of them; prints "Fatal error: invalid instance count" and gives null when there
    // is none.
    FrameObject* first_qualifier_instance(const int* type_ids);
    // Adds an instance that event code created; gives the selection holding only it, which the
    // actions after the creation work on.
    SelectionList add_created_instance(FrameObject* object, int layer);
    // The first instance of the type; prints "Fatal error: invalid instance count" and gives
    // null when there is none.
    FrameObject* instance_of_type(int type_id);

    void set_background_color(int bgr);  // 0xBBGGRR, alpha 255

    // True when some layer's obstacle mask is set at the point (within the frame, its right and
    // bottom edge included). Reads the masks as they are: pastes waiting for a rebuild are not seen.
    bool background_obstacle_at(int x, int y) const;

    // A named fast loop: the body runs once per index until the count or until a body clears
    // the loop's running flag with stop_loop.
    void run_fast_loop(const std::string& loop, int count, const std::function<void()>& body);
    void stop_loop(const std::string& loop) { loop_running[loop] = 0; }
    int loop_position(const std::string& loop) { return loop_index[loop]; }

    bool key_pressed_this_tick(int key) const;
    bool mouse_pressed_this_tick(int button) const;
    int mouse_x() const;  // logical mouse position in the frame's scrolled coordinates
    int mouse_y() const;

    std::string name;
    int width, height;
    int index;
    GameManager* manager;
    SelectionList instances;      // owned; the order of updates
    SelectionList destroy_queue;  // instances to delete at the end of this tick, in queue order
    std::vector<std::unique_ptr<Layer>> layers;
    std::unordered_map<int, SelectionList> instances_by_type;
    std::map<std::string, int> loop_index;
    std::map<std::string, std::uint8_t> loop_running;
    Color background_color;
    GlobalValues* global_values = nullptr;   // lent by the manager while the frame runs
    GlobalStrings* global_strings = nullptr;
    Media* media = nullptr;                  // lent likewise
    bool quit = false;
    int scroll_x = 0, scroll_y = 0;
    int last_key = -1;
    std::array<std::uint8_t, key_code_count> keys_pressed{};
    std::array<std::uint8_t, mouse_button_count> mouse_pressed{};
    int next_frame = -1;  // -1 none, 0-4 a frame, -2 restart the game
    int tick_count = 0;
    double timer = 0.0;
    int run_count = 0;

private:
    void drain_destroy_queue();

    std::unordered_map<int, std::size_t> queued_by_type_;  // the destroy queue's instances of each type

    FrameOpening opening_;
    void delete_everything();
};
