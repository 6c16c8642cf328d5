// The room's tiles: 31 x 18 cells of 32 pixels, each showing one 44 x 44 tile of one of the room's
// three tilesets, so that neighbouring tiles overlap by 6 pixels on every side. Every cell pastes
// its tile into the picture of the tileset pasters' layer and the same tile of the tileset's mask
// into the obstacle mask of the mask pasters' layer. The pastes are stored and replayed in order
// when the layer is next drawn or tested, so later cells cover earlier ones where they overlap.
//
// A row of the tile map (group "Tile Map", keys "0" to "17") holds three characters per cell: the
// tileset ("0", "1" or "2"; anything else leaves the cell empty), then the tile's column and row
// in the tileset picture, one digit each (a character that is not a digit counts as 0).
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/rooms/tileset_pasters.h"
#include "game/frames/frame3.h"

namespace {

constexpr int room_columns = 31;
constexpr int tile_size = 44, cell_size = 32;
constexpr int tile_overhang = (tile_size - cell_size) / 2;

using Render = RenderVariables_44;  // the cell being drawn and its tile

double digit_at(const std::string& row, int position)
{
    return parse_number_or_default(safe_substring(row, position, 1), 0);
}

}  // namespace

bool Frame3::loop_render_y_tile()
{
    if (group_is_on(group_room_contents))
        run_fast_loop(FastLoop::render_x_tile, room_columns, [this] { loop_render_x_tile(); });
    return true;
}

bool Frame3::loop_render_x_tile()
{
    auto* render = first_instance<RenderVariables_44>(*this);
    auto* tiles = first_instance<WorldBinInidataForTemporaryReading_35>(*this);
    if (!group_is_on(group_room_contents) || !render || !tiles)
        return true;
    set_value(render, Render::cell_column, loop_position(FastLoop::render_x_tile));
    set_value(render, Render::cell_row, loop_position(FastLoop::render_y_tile));
    const int column = saturate_to_int(value_of(render, Render::cell_column));
    const std::string row = tiles->read_current_string(number_to_string(value_of(render, Render::cell_row)), "");
    set_string(render, Render::tileset, safe_substring(row, 3 * column, 1));
    set_value(render, Render::tile_column, digit_at(row, 3 * column + 1));
    set_value(render, Render::tile_row, digit_at(row, 3 * column + 2));

    const int source_x = saturate_to_int(tile_size * value_of(render, Render::tile_column));
    const int source_y = saturate_to_int(tile_size * value_of(render, Render::tile_row));
    const int at_x = saturate_to_int(cell_size * value_of(render, Render::cell_column) +
                                      global_values->get(GlobalValue::grid_origin_x) - tile_overhang);
    const int at_y = saturate_to_int(cell_size * value_of(render, Render::cell_row) +
                                      global_values->get(GlobalValue::grid_origin_y) - tile_overhang);
    const std::string tileset = string_of(render, Render::tileset);
    for (int n = 0; n < 3; ++n)
        if (tileset == std::to_string(n))
            if (auto* paster = static_cast<ActivePicture*>(instance_of_type(tileset_pasters[n].picture_type)))
                paster->paste_image_region(at_x, at_y, source_x, source_y, tile_size, tile_size, 0);
    for (int n = 0; n < 3; ++n)
        if (tileset == std::to_string(n))
            if (auto* mask = static_cast<ActivePicture*>(instance_of_type(tileset_pasters[n].mask_type));
                mask && mask->image)
                mask->paste_image_region(at_x, at_y, source_x, source_y, tile_size, tile_size, 1);
    return true;
}
