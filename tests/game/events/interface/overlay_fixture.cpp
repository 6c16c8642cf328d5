#include "tests/game/events/interface/overlay_fixture.h"

void OverlayTest::SetUp()
{
    GameFrameTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().group_flags[group_room_loading] = 0;
    frame().group_flags[group_running_game] = 1;
}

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
