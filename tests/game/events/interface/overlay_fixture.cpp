/*
 * Runs one game pass with the given inputs written first, player keys to one instance and menu
 * keys to another.
 */
#include "tests/game/events/interface/overlay_fixture.h"

void OverlayTest::tick(Keys player_keys, Keys menu_keys)
{
    FrameObject* inputs = first_instance<InputVariables_50>(frame());
    FrameObject* menu = first_instance<SettingsInputVariables_247>(frame());
    for (auto [index, value] : player_keys)
        set_value(inputs, index, value);
    for (auto [index, value] : menu_keys)
        set_value(menu, index, value);
    game->pass();
}
