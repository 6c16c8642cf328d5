/*
 * Runs one scene tick by tick: update lets the instances act, runs the event list, deletes what
 * was queued for destruction and clears the input flags, while draw paints the layers in order.
 * The instances list owns the objects; the lists by type and by layer hold the same pointers, so
 * an object has to leave all of them before it is deleted. That is why destruction is queued, with
 * a count per type, and carried out together after the events.
 */
#include "engine/core/frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <iostream>
#include <set>

#include "engine/core/game_manager.h"
#include "engine/objects/frame_object.h"

Frame::Frame(std::string frame_name, int frame_width, int frame_height, Color background, int frame_index,
             GameManager* game_manager)
    : name(std::move(frame_name)), width(frame_width), height(frame_height), index(frame_index),
      manager(game_manager), background_color(background)
{
}

Frame::~Frame()
{
    delete_everything();
}

bool Frame::update(float dt)
{
    timer += dt;
    // Objects created during this loop are appended and updated in the next tick, not this one.
    for (std::size_t i = 0, count = instances.size(); i < count; ++i)
        instances[i]->update(dt);
    handle_events();
    drain_destroy_queue();
    // The input flags go only after the events have read them, so a press reported between two
    // ticks lasts for one tick.
    last_key = -1;
    keys_pressed.fill(0);
    mouse_pressed.fill(0);
    ++tick_count;
    return !quit;
}

// Every queued object carries its destroying flag, so each list is filtered once: the work grows
// with the number of instances, not with instances times queued objects.
void Frame::drain_destroy_queue()
{
    if (destroy_queue.empty())
        return;
    auto queued = [](const FrameObject* object) { return object->destroying; };
    // Only the lists named by a queued object's type_id and layer_index are filtered, so both must
    // still match the lists it stands in; a pointer left in another list would dangle after the
    // delete.
    std::set<int> types, layer_indexes;
    for (const FrameObject* object : destroy_queue) {
        types.insert(object->type_id);
        layer_indexes.insert(object->layer_index);
    }
    std::erase_if(instances, queued);
    for (int type : types)
        if (auto found = instances_by_type.find(type); found != instances_by_type.end())
            std::erase_if(found->second, queued);
    for (int layer : layer_indexes)
        if (SelectionList* list = layer_instances(layer))
            std::erase_if(*list, queued);
    // Deleting may queue nothing new: the queue is swapped out before the objects go.
    SelectionList doomed;
    doomed.swap(destroy_queue);
    queued_by_type_.clear();
    for (FrameObject* object : doomed)
        delete object;
}

void Frame::draw()
{
    glViewport(0, 0, logical_width, logical_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, logical_width, logical_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    // Gives how many leading instances of the first layer are already taken care of. The first
    // layer's drawing starts after them, and the later layers start from 0.
    std::size_t opening = opening_.draw(*this);
    for (auto& layer : layers) {
        apply_layer_scroll(*layer);
        layer->draw(opening);
        opening = 0;
    }
}

void Frame::apply_layer_scroll(const Layer& layer) const
{
    // Starting from the identity keeps the layers' scrolls from adding up. With scroll_x 100 and a
    // coefficient of 0.5 the layer shifts 50 to the left.
    glLoadIdentity();
    glTranslated(-scroll_x * layer.scroll_coef_x, -scroll_y * layer.scroll_coef_y, 0.0);
}

void Frame::delete_everything()
{
    for (FrameObject* object : instances)
        delete object;
    instances.clear();
    layers.clear();
    instances_by_type.clear();
    destroy_queue.clear();
    queued_by_type_.clear();
}

// GameManager::set_frame calls this on the frame being left, before on_start of the next one,
// which may be this same frame. Clearing next_frame keeps the old request from switching again on
// re-entry.
void Frame::reset()
{
    delete_everything();
    next_frame = -1;
    tick_count = 0;
    scroll_x = scroll_y = 0;
    timer = 0.0;
    ++run_count;
}

Layer& Frame::add_layer(double scroll_coef_x, double scroll_coef_y, bool show)
{
    int layer_index = static_cast<int>(layers.size());
    layers.push_back(std::make_unique<Layer>(layer_index, scroll_coef_x, scroll_coef_y, show));
    return *layers.back();
}

Layer* Frame::layer_at(int layer)
{
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size())
        return nullptr;
    return layers[layer].get();
}

SelectionList* Frame::layer_instances(int layer)
{
    Layer* found = layer_at(layer);
    return found ? &found->instances : nullptr;
}

// An object whose layer index names no layer still belongs to the frame (it is updated, found by
// type and deleted with the frame) but is drawn nowhere.
void Frame::add_object(FrameObject* object, int layer)
{
    object->frame = this;
    object->layer_index = layer;
    if (object->destroying)
        queue_destruction(object);  // destroyed before it joined: it leaves with this tick
    instances.push_back(object);
    instances_by_type[object->type_id].push_back(object);
    if (SelectionList* list = layer_instances(layer))
        list->push_back(object);
}

void Frame::add_backdrop(FrameObject* object, int layer)
{
    object->frame = this;
    object->layer_index = layer;
    Layer* target = layer_at(layer);
    if (!target) {
        // Backdrops are owned through their layer; without one nothing would ever delete it.
        delete object;
        return;
    }
    target->backdrops.push_back(object);
}

std::size_t Frame::instances_alive(int type_id)
{
    // With 5 instances listed and 2 of them queued this gives 3; a type with nothing queued has no
    // entry and counts in full.
    const auto queued = queued_by_type_.find(type_id);
    return instances_of(type_id).size() - (queued == queued_by_type_.end() ? 0 : queued->second);
}

// Call once per object, with its destroying flag set by the time the queue is drained: a second
// entry would be deleted twice and subtracted twice in instances_alive.
void Frame::queue_destruction(FrameObject* object)
{
    destroy_queue.push_back(object);
    ++queued_by_type_[object->type_id];
}

void Frame::move_to_layer(FrameObject* object, int layer)
{
    SelectionList* target = layer_instances(layer);
    if (!target)
        return;
    if (SelectionList* current = layer_instances(object->layer_index))
        remove_instance(*current, object);
    target->push_back(object);
    object->layer_index = layer;
}

namespace {

FrameObject* first_or_report(const SelectionList& list)
{
    if (list.empty()) {
        std::cout << "Fatal error: invalid instance count" << std::endl;
        return nullptr;
    }
    return list.front();
}

}  // namespace

FrameObject* Frame::instance_of_type(int type_id)
{
    return first_or_report(instances_of(type_id));
}

SelectionList Frame::qualifier_instances(const int* type_ids)
{
    SelectionList selection;
    // The ids 7, 9, 0 give the instances of type 7, then those of type 9. A null pointer gives an
    // empty selection, and an id listed twice adds its instances twice.
    for (const int* id = type_ids; id && *id != 0; ++id) {
        const SelectionList& list = instances_of(*id);
        selection.insert(selection.end(), list.begin(), list.end());
    }
    return selection;
}

FrameObject* Frame::first_qualifier_instance(const int* type_ids)
{
    return first_or_report(qualifier_instances(type_ids));
}

SelectionList Frame::add_created_instance(FrameObject* object, int layer)
{
    add_object(object, layer);
    return {object};
}

void Frame::set_background_color(int bgr)
{
    background_color = Color::from_bgr(bgr);
}

void Frame::run_fast_loop(const std::string& loop, int count, const std::function<void()>& body)
{
    // References into std::map stay valid while other loops add entries.
    std::uint8_t& running = loop_running[loop];
    int& position = loop_index[loop];
    // Set at the start, so an earlier stop_loop has no effect on this run. With count 3 the body
    // sees positions 0, 1 and 2 and the position ends at 3; a stop in the second pass leaves it at
    // 1.
    running = 1;
    for (position = 0; position < count; ++position) {
        body();
        if (!running)
            break;
    }
}

bool Frame::key_pressed_this_tick(int key) const
{
    return key >= 0 && key < key_code_count && keys_pressed[key];
}

bool Frame::mouse_pressed_this_tick(int button) const
{
    return button >= 0 && button < mouse_button_count && mouse_pressed[button];
}

int Frame::mouse_x() const
{
    return manager->mouse_x + scroll_x;
}

int Frame::mouse_y() const
{
    return manager->mouse_y + scroll_y;
}
