/*
 * Translates each FastLoop value into the text under which the engine keeps that loop.
 * NamedLoopsFrame passes its calls through here, so running, reading and stopping a loop all reach
 * the same entry.
 */
#include "game/frames/fast_loops.h"

#include <array>

namespace {

// The position is the link to the enum: text 0 belongs to allocate_channel, text 71 to y_moveable.
// Insert a new loop at the same place in both lists and raise the 72.
constexpr std::array<std::string_view, 72> names = {
    "Allocate Channel",
    "Apply Modifier",
    "Base to Calculator",
    "Blit Letter",
    "Blit Text",
    "Blit Word",
    "Cache Image",
    "Can't Use Map",
    "Check Room Availability",
    "Clear Inventory Text",
    "Clear Reserver Channels",
    "Collision Check",
    "Compare Delta List with Inventory",
    "Compare Inventory with Delta List",
    "Copy Ambiance Setting",
    "Count Sound Files",
    "Count Sounds",
    "Create Ambiance Emitter",
    "Create Arms",
    "Create Dialog Image",
    "Create Engine",
    "Create Inventory X",
    "Create Inventory Y",
    "Create Map Dialog Image",
    "Create Map Target",
    "Create Map X",
    "Create Map Y",
    "Create Music Emitter",
    "Create Object",
    "Create Reversed Aliases",
    "Create Robot",
    "Create Sensor",
    "Create Sprite",
    "Create Transaction Image",
    "Draw Minimap X",
    "Draw Minimap Y",
    "Find Current Layout",
    "Find Current Setting",
    "Find Mapper",
    "Find Minimap Offset X",
    "Find Minimap Offset Y",
    "For Every Frame With Player Collision Mask",
    "Heat Seeker Shot",
    "Interpolate Movement",
    "Laser Length Test",
    "List Achievements",
    "List Savegame Groups",
    "List Savegame Keys",
    "Load Ambiance Setting",
    "Load Sound File",
    "Merge Dialog Files",
    "Move Failed",
    "Move Inventory Cursor",
    "Player Moved A Pixel",
    "Player Overlap Test",
    "Player X Move",
    "Player Y Move",
    "Prepare Create Sprite",
    "Pulse Arms",
    "Render X Tile",
    "Render Y Tile",
    "Selected Option List",
    "Set Channel",
    "Show Advanced Settings",
    "Spiral Angle",
    "Spiral Distance",
    "Stop Flight Sounds",
    "Sync Sound",
    "Transform Effect",
    "Validate Position",
    "X Moveable",
    "Y Moveable",
};

// Compares the declared size with the last enumerator, 71 + 1 = 72. It does not look at the order
// or the texts, which have to be matched by hand.
static_assert(names.size() == static_cast<std::size_t>(FastLoop::y_moveable) + 1, "a name for every loop");

}  // namespace

std::string_view fast_loop_name(FastLoop loop)
{
    return names[static_cast<std::size_t>(loop)];
}
