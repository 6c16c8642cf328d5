// Minimaps: a room's "Minimap" sprites draw a save slot's explored world into the room's
// background, one 6-pixel tile per explored room, centred on the sprite, with the slot's current
// room marked by a second picture. Drawn once per room load, at the room's finish.
#include <algorithm>
#include <optional>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/map_screen.h"
#include "game/events/interface/overlay_objects.h"
#include "game/events/script_functions/user_files.h"

namespace {

constexpr int tile_size = 6;
// A picture paste that is not an obstacle.
constexpr int picture_paste = 4;
constexpr int explored_tile_frame = 0;
constexpr int current_room_frame = 1;

// The minimap whose for-each pass is running, while it still exists.
FrameObject* running_minimap(Frame3& frame)
{
    FrameObject* current = frame.foreach_object(loop_minimap);
    const SelectionList& minimaps = type_instances<Minimap_193>(frame);
    return std::find(minimaps.begin(), minimaps.end(), current) != minimaps.end() ? current : nullptr;
}

bool minimap_gate(Frame3& frame)
{
    return frame.group_is_on(group_room_finish);
}

// The explored cell of the running row and column loops, when the slot's "Map" has it.
bool cell_explored(Frame3& frame, FastLoop row_loop, FastLoop column_loop, int& x, int& y)
{
    auto* slot = first_instance<MinimapSavedata_195>(frame);
    if (!slot)
        return false;
    y = frame.loop_position(row_loop);
    x = frame.loop_position(column_loop);
    return slot->current_key_exists(int_to_string(x) + "," + int_to_string(y));
}

void paste_drawer_at(Active& drawer, double x, double y)
{
    drawer.set_position(saturate_to_int(x), saturate_to_int(y));
    drawer.paste_into_background(picture_paste);
}

}  // namespace

bool Frame3::foreach_minimap(FrameObject* minimap)
{
    auto* slot = first_instance<MinimapSavedata_195>(*this);
    auto* drawer = first_instance<MinimapDrawer_194>(*this);
    auto* world = first_instance<WorldIni_2>(*this);
    if (!minimap_gate(*this) || !slot || !drawer || !world)
        return true;
    // The slot's save file, loaded as every INI file is: a slot that was never saved shows an
    // empty map, and the load's line names its file. A name that would leave the save folder
    // reads nothing.
    const std::string name = world->read_current_string("Author", "") + " - " +
                             world->read_current_string("Title", "") + ", " +
                             string_of(minimap, Minimap_193::slot_name);
    std::optional<std::string> file = save_folder_file(global_strings->get(GlobalString::save_folder), name);
    if (file)
        slot->load_file(*file, true, false);
    else
        slot->reset();
    slot->set_group(map_save_group);
    drawer->force_frame(explored_tile_frame);
    run_fast_loop(FastLoop::find_minimap_offset_y, map_rows, [this] { loop_find_minimap_offset_y(); });
    set_value(
        minimap, Minimap_193::centre_x,
        (value_of(minimap, Minimap_193::min_column) / 2 + value_of(minimap, Minimap_193::max_column) / 2) * tile_size);
    set_value(minimap, Minimap_193::centre_y,
              (value_of(minimap, Minimap_193::min_row) / 2 + value_of(minimap, Minimap_193::max_row) / 2) * tile_size);
    run_fast_loop(FastLoop::draw_minimap_y, map_rows, [this] { loop_draw_minimap_y(); });
    if (!minimap_gate(*this))
        return true;
    if (slot->key_exists("General", "X Room") && slot->read_number("General", "Y Room", 0) <= map_rows - 1) {
        drawer->force_frame(current_room_frame);
        paste_drawer_at(*drawer,
                        slot->read_number("General", "X Room", 0) * tile_size + minimap->x -
                            value_of(minimap, Minimap_193::centre_x),
                        slot->read_number("General", "Y Room", 0) * tile_size + minimap->y -
                            value_of(minimap, Minimap_193::centre_y));
    }
    return true;
}

bool Frame3::loop_find_minimap_offset_y()
{
    if (minimap_gate(*this))
        run_fast_loop(FastLoop::find_minimap_offset_x, map_columns, [this] { loop_find_minimap_offset_x(); });
    return true;
}

bool Frame3::loop_find_minimap_offset_x()
{
    FrameObject* minimap = running_minimap(*this);
    int x = 0, y = 0;
    if (!minimap_gate(*this) || !minimap || !cell_explored(*this, FastLoop::find_minimap_offset_y, FastLoop::find_minimap_offset_x, x, y))
        return true;
    set_value(minimap, Minimap_193::min_column, std::min(value_of(minimap, Minimap_193::min_column), double(x)));
    set_value(minimap, Minimap_193::max_column, std::max(value_of(minimap, Minimap_193::max_column), double(x)));
    set_value(minimap, Minimap_193::min_row, std::min(value_of(minimap, Minimap_193::min_row), double(y)));
    set_value(minimap, Minimap_193::max_row, std::max(value_of(minimap, Minimap_193::max_row), double(y)));
    return true;
}

bool Frame3::loop_draw_minimap_y()
{
    if (minimap_gate(*this))
        run_fast_loop(FastLoop::draw_minimap_x, map_columns, [this] { loop_draw_minimap_x(); });
    return true;
}

bool Frame3::loop_draw_minimap_x()
{
    FrameObject* minimap = running_minimap(*this);
    auto* drawer = first_instance<MinimapDrawer_194>(*this);
    int x = 0, y = 0;
    if (!minimap_gate(*this) || !minimap || !drawer ||
        !cell_explored(*this, FastLoop::draw_minimap_y, FastLoop::draw_minimap_x, x, y))
        return true;
    paste_drawer_at(*drawer, minimap->x + tile_size * x - value_of(minimap, Minimap_193::centre_x),
                    minimap->y + tile_size * y - value_of(minimap, Minimap_193::centre_y));
    return true;
}
