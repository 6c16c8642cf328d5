#include "tests/game/events/player/player_fixture.h"

#include <algorithm>

void PlayerTest::SetUp()
{
    GameFrameTest::SetUp();
    frame().group_flags.fill(0);
    frame().sound_events_on = false;
    for (Frame3Group running :
         {group_controls, group_player_controls, group_running_game, group_in_room_play, group_character})
        frame().group_flags[running] = 1;
    frame().key_held = [this](int key) { return held_keys_.count(key) > 0; };
    frame().layers[2]->create_background();
    character = place<Quobb_52>(400, 300);
    companion = place<QuobbAdditionalValues_123>(0, 0);
}

void PlayerTest::hold(const std::string& control)
{
    held_keys_.insert(static_cast<int>(ini(SettingsIni_192::type_id).read_number("Controls", control, -1)));
}

void PlayerTest::release(const std::string& control)
{
    held_keys_.erase(static_cast<int>(ini(SettingsIni_192::type_id).read_number("Controls", control, -1)));
}

void PlayerTest::obstacle(int x, int y, int w, int h)
{
    // Wider rectangles are laid in strips of the solid picture.
    for (int left = 0; left < w; left += solid.image.width)
        for (int top = 0; top < h; top += solid.image.height)
            frame().layers[2]->background->paste(&solid.image, x + left, y + top, 0, 0,
                                                 std::min(solid.image.width, w - left),
                                                 std::min(solid.image.height, h - top), 1, true);
}

CollisionBox PlayerTest::mask_box(int animation)
{
    const int shown = character->get_animation();
    character->set_animation(animation);
    const CollisionBox box = character->get_box();
    character->set_animation(shown);
    return box;
}

std::vector<std::string> PlayerTest::sounds()
{
    std::vector<std::string> names;
    for (FrameObject* emitter : type_instances<SFXEmitter_153>(frame()))
        names.push_back(string_of(emitter, SFXEmitter_153::sound));
    return names;
}
