#include "tests/game/events/creatures/creature_fixture.h"

#include "engine/core/layer.h"
#include "engine/graphics/image.h"

void CreatureTest::SetUp()
{
    GameFrameTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().group_flags.fill(0);
    frame().sound_events_on = false;
    frame().group_flags[group_running_game] = 1;
    frame().group_flags[group_in_room_play] = 1;
    frame().layers[2]->create_background();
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
    Box box{creature->x - picture->hot_x, creature->y - picture->hot_y, picture->width, picture->height};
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
