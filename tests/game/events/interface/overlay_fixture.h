// A fixture for the overlays over a paused room: the game in running play in a room of the test's
// own (see RoomPlayTest), and keys pressed for one tick as the controls events set them; the end
// of the tick clears them again. The overlays open as the player opens them, through their keys.
#pragma once

#include <initializer_list>
#include <utility>

#include "game/events/event_list/event_objects.h"
#include "game/events/interface/overlay_objects.h"
#include "tests/game/events/room_play_test.h"

class OverlayTest : public RoomPlayTest {
protected:
    // One tick with these input values of InputVariables_50 and SettingsInputVariables_247 set.
    using Keys = std::initializer_list<std::pair<int, double>>;
    void tick(Keys player_keys = {}, Keys menu_keys = {});

    bool on(Frame3Group group) { return frame().group_flags[group] != 0; }
    bool layer_shown(int layer) { return frame().layer_at(layer)->visible; }
    INI& save_data() { return *first_instance<Savedata_85>(frame()); }
    // The player owns the inventory, which its key then opens.
    void own_inventory() { save_data().write_number("Powers", "Inventory", 1); }
};
