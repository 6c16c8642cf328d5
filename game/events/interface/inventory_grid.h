// The inventory grid: item cells of 32 pixels from the background's position, 17 columns by 6
// rows, and the cursor that always stands on a cell.
#pragma once

#include <string>

#include "engine/objects/selection_list.h"

class Frame;
class FrameObject;
class INI;

constexpr int inventory_cell = 32;
constexpr int inventory_columns = 17;
constexpr int inventory_rows = 6;
// The description text under the grid, relative to the background.
constexpr int description_offset_y = 230;
constexpr int description_width = 544;
inline const std::string description_tag = "Inventory Description";

// The item cells exactly at the cursor's position.
SelectionList items_at_cursor(Frame& frame);

// A pending text job for the description line under the grid; the caller runs "Blit Text".
void create_description_job(Frame& frame, const FrameObject& background, const std::string& text);

// The player holds the item at least once and it is a map.
bool usable_map(const INI& save, const INI& items, const std::string& name);
