/*
 * Puts a room in play into a known state for creature tests: it gives layer 2 a background, pastes
 * solid rectangles into it, and stands the character on a thin ledge of its own. The pastes refer
 * to pictures by address, so the fixture keeps each picture in walls_ for as long as it lives.
 * Helpers that measure a creature in another pose switch to it, read the box and switch back.
 */
#include "tests/game/events/creatures/creature_fixture.h"

#include <algorithm>

#include "engine/core/layer.h"
#include "engine/objects/layer_background.h"
#include "engine/graphics/image.h"

void CreatureTest::SetUp()
{
    RoomPlayTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().layers[2]->create_background();
}

FrameObject* CreatureTest::put_player(int x, int y)
{
    auto* character = static_cast<Active*>(player());
    character->set_position(x, y);
    for (int index : {Quobb_52::speed_x, Quobb_52::speed_y, Quobb_52::move_x, Quobb_52::move_y})
        set_value(character, index, 0);
    const int shown = character->get_animation();
    // The feet are measured after the move and under this animation, so the ledge fits the mask
    // whatever animation is showing.
    character->set_animation(12);  // the level mask
    const CollisionBox feet = character->get_box();
    character->set_animation(shown);
    // The ledge it stood on before goes, unless the test cleared the level since.
    LayerBackground& level = *frame().layers[2]->background;
    const auto& pastes = level.pastes();
    if (ledge_ && std::any_of(pastes.begin(), pastes.end(), [this](const PasteCommand& c) { return c.image == ledge_; })) {
        // The point lies one pixel inside the old ledge, in the second of its two rows.
        level.remove_pastes_at(feet_left_ + 1, feet_top_ + 1);
        level.rebuild();
    }
    feet_left_ = feet.x1, feet_top_ = feet.y2;
    // The ledge starts at the first row below the feet: a box from x 90 to 110 with y2 at 200 gets
    // one 20 wide on rows 200 and 201.
    wall({feet.x1, feet.y2, feet.x2 - feet.x1, 2});
    ledge_ = &walls_.back()->image;
    return character;
}

void CreatureTest::transform_tick()
{
    set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::transform_pressed, 1);
    frame().handle_events();
}

void CreatureTest::wall(const Box& box)
{
    Layer& room = *frame().layers[2];
    walls_.push_back(std::make_unique<TestPicture>(box.width, box.height));
    room.background->paste(&walls_.back()->image, box.left, box.top, 0, 0, box.width, box.height, 1, true);
    room.background->rebuild();
}

Box CreatureTest::probe_box(Active* creature)
{
    const int direction = creature->get_direction();
    const int frame = creature->current_frame_index();
    creature->set_direction(8);
    const Image* picture = creature->get_image();
    // Worked out while direction 8 still shows. A creature at x 100 with a hot spot at 16 gives a
    // left edge of 84.
    Box box{creature->x - picture->hot_x, creature->y - picture->hot_y, picture->width, picture->height};
    // The direction goes back first, because the saved frame index was read in that direction.
    creature->set_direction(direction);
    creature->force_frame(frame);
    creature->restore_frame();
    return box;
}

CollisionBox CreatureTest::box_in_direction(Active* creature, int direction)
{
    const int shown = creature->get_direction();
    creature->set_direction(direction);
    const CollisionBox box = creature->get_box();
    creature->set_direction(shown);
    return box;
}

void CreatureTest::set_player_facing(double facing)
{
    set_value(&first(CommonPlayerVariablesResettedOnDeath_69::type_id), CommonPlayerVariablesResettedOnDeath_69::facing,
              facing);
}
