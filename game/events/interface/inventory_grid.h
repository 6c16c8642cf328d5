// The inventory grid: item cells of 32 pixels from the background's position, 17 columns by 6
// rows, and the cursor that always stands on a cell.
#pragma once

#include "engine/objects/selection_list.h"

class Frame;

constexpr int inventory_cell = 32;
constexpr int inventory_columns = 17;
constexpr int inventory_rows = 6;
// The description text under the grid, relative to the background.
constexpr int description_offset_y = 230;
constexpr int description_width = 544;

// The item cells exactly at the cursor's position.
SelectionList items_at_cursor(Frame& frame);
