// A room in play for the level blocks: the character stands on the floor at the right until a
// case puts it where it needs it; blocks are placed on layer 2; the sounds they ask for are read
// from the channels, and their obstacle pastes from layer 2.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/layer_background.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

class BlockTest : public RoomPlayTest {
protected:
    BlockTest()
    {
        start.x = 800;
        listened_sounds = {"Shake Block", "Attack Block", "Switch Down", "Switch Up", "Switch Block", "Countdown",
                           "Countdown Reverse"};
    }
    // The character where a case needs it, at rest: it falls less than a pixel in the next tick.
    FrameObject* put_player(int x, int y)
    {
        FrameObject* character = player();
        character->set_position(x, y);
        for (int index : {Quobb_52::speed_x, Quobb_52::speed_y, Quobb_52::move_x, Quobb_52::move_y})
            set_value(character, index, 0);
        return character;
    }
    // The events of a tick in which the transform input turns the character into the ball: both
    // bodies exist until the end of the tick, which does not come.
    void transform_tick()
    {
        set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::transform_pressed, 1);
        frame().handle_events();
    }
    // The sounds of that name asked for since the last forget_sounds.
    std::size_t sounds(const std::string& name)
    {
        const std::vector<std::string> asked = sounds_asked_for();
        return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), name));
    }
    // The stored pastes of layer 2, where the blocks live, besides those of the room's tiles.
    std::vector<PasteCommand> block_pastes()
    {
        std::vector<PasteCommand> made;
        Layer& room = *frame().layers[2];
        if (!room.background)
            return made;
        for (const PasteCommand& command : room.background->pastes())
            if (!from_tile_mask(command.image))
                made.push_back(command);
        return made;
    }
    std::size_t pastes() { return block_pastes().size(); }
    PasteCommand paste(std::size_t k) { return block_pastes().at(k); }
    Active* active(FrameObject* object) { return static_cast<Active*>(object); }
    FrameObject* timer() { return &first(CrossRoomConstantsAndVariablesResettedOnDeath_112::type_id); }

private:
    bool from_tile_mask(const Image* image)
    {
        for (int paster : {Mask0Paster_46::type_id, Mask1Paster_47::type_id, Mask2Paster_48::type_id})
            if (image == static_cast<ActivePicture&>(first(paster)).cached_image)
                return true;
        return false;
    }
};
