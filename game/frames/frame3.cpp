#include "game/frames/frame3.h"

#include <array>

#include "engine/core/game_manager.h"
#include "engine/objects/frame_object.h"
#include "game/frames/frame3_group_tree.h"
#include "game/frames/frame3_instances.h"
#include "game/frames/game_frame_images.h"

namespace {

// Set by the first start: the bank stays decoded for the rest of the process.
bool images_preloaded = false;

// The fifteen layers: scroll coefficients x and y, visible at start.
struct LayerSetup {
    double scroll_x, scroll_y;
    bool visible;
};
constexpr std::array<LayerSetup, 15> layer_setups = {{
    {1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true}, {1, 1, true},
    {1, 1, true},
    {0, 0, false},  // 8: the map
    {0, 0, false},  // 9: the map's drawings
    {1, 1, false},  // 10: the inventory
    {1, 1, true},   // 11: overlays
    {1, 1, true},
    {1, 1, false},  // 13: the settings menu
    {1, 1, true},   // 14: transactions and achievements
}};

}  // namespace

Frame3::Frame3(GameManager* manager)
    : NamedLoopsFrame("Game", logical_width, logical_height, Color(75, 46, 46, 255), 2, manager)
{
}

void Frame3::on_start()
{
    preload_image_bank();
    group_flags = initial_group_flags;
    for (const LayerSetup& layer : layer_setups)
        add_layer(layer.scroll_x, layer.scroll_y, layer.visible);
    add_initial_instances(*this, frame3_initial_instances);
    activation_pending.fill(1);
    register_script_functions();
}

void Frame3::activate_group(Frame3Group which)
{
    group_flags[which] = 1;
    for (int group = 0; group < group_count; ++group) {
        bool inside = false;
        for (int around = group; around != group_count && !inside; around = group_parents[around])
            inside = around == which;
        if (!inside)
            continue;
        const OneShotRange& shots = group_one_shots[group];
        for (int shot = shots.first; shot < shots.first + shots.count; ++shot)
            activation_pending[shot] = 1;
    }
}

bool Frame3::group_is_on(Frame3Group which) const
{
    for (int group = which; group != group_count; group = group_parents[group])
        if (!group_flags[group])
            return false;
    return true;
}

bool Frame3::take_one_shot(int index)
{
    if (!activation_pending[index])
        return false;
    activation_pending[index] = 0;
    return true;
}

// Gives the bank pictures to their records, decoded on worker threads (mostly while the image
// preloader ran). It is the slowest part of the start, so the next tick's time step is measured
// from its end.
void Frame3::preload_image_bank()
{
    if (images_preloaded)
        return;
    images_preloaded = true;
    preload_game_frame_images();
    manager->restart_time_step();
}
