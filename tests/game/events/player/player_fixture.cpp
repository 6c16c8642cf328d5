/*
 * Brings a character into play and lays out what it collides with. The constructor chooses room,
 * start and sounds before SetUp brings the game into play; SetUp then creates layer 2's
 * background, which obstacle pastes into, and looks up the bodies. mask_box measures a mask so
 * that tests can place obstacles against it.
 */
#include "tests/game/events/player/player_fixture.h"

#include <algorithm>

PlayerTest::PlayerTest()
{
    room = TestRoom{};
    start = {test_room_x, test_room_y, 400, 300};
    listened_sounds = {"Player Jump", "Player Walk", "Player Run", "Player Climb", "Player Transform",
                       "Player Transform Mini", "Orb Hold Loop", "Orb Release", "Orb N/A", "Orb Activate Jump",
                       "Orb Activate Flight", "Orb Flight Loop", "Orb Shoot"};
}

void PlayerTest::SetUp()
{
    RoomPlayTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().layers[2]->create_background();
    character = first_instance<Quobb_52>(frame());
    companion = first_instance<QuobbAdditionalValues_123>(frame());
}

void PlayerTest::at_rest()
{
    for (int index : {Quobb_52::speed_x, Quobb_52::speed_y, Quobb_52::move_x, Quobb_52::move_y})
        set(index, 0);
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

// Wears the animation just long enough to read its box at the present position, then puts the
// shown one back, so that measuring does not disturb later checks of the animation.
CollisionBox PlayerTest::mask_box(int animation)
{
    const int shown = character->get_animation();
    character->set_animation(animation);
    const CollisionBox box = character->get_box();
    character->set_animation(shown);
    return box;
}
