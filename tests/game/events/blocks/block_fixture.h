// The game frame with only running play and in-room play on, for the level blocks: objects placed
// on layer 2, a player body to stand near them, and the sound requests and obstacle pastes they
// leave.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/layer.h"
#include "engine/graphics/image.h"
#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/game_frame_test.h"

class BlockTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags.fill(0);
        frame().sound_events_on = false;  // the sound requests stay to be read
        frame().group_flags[group_running_game] = 1;
        frame().group_flags[group_in_room_play] = 1;
    }
    void TearDown() override
    {
        for (auto [image, x, y] : hot_spots_)
            image->hot_x = x, image->hot_y = y;
        GameFrameTest::TearDown();
    }
    // The generated bank's block pictures have their hot spot at the corner; the game's blocks
    // have it at their centre, where the events remove their obstacle pastes. Moves the hot spot
    // of every picture of the object's current direction to the centre, for this test.
    void centre_hot_spots(Active* object)
    {
        if (Direction* direction = object->get_direction_data())
            for (Image* image : direction->frames) {
                hot_spots_.emplace_back(image, image->hot_x, image->hot_y);
                image->hot_x = image->width / 2;
                image->hot_y = image->height / 2;
            }
        object->update_frame();
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
    // The sound requests of that name waiting in the room (not yet forgotten).
    std::size_t sounds(const std::string& name)
    {
        const SelectionList heard = with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::sound, name);
        return kept(heard, [](FrameObject* emitter) { return !emitter->destroying; }).size();
    }
    void forget_sounds() { destroy_all(type_instances<SFXEmitter_153>(frame())); }
    // The stored pastes of layer 2, where the blocks live.
    std::size_t pastes()
    {
        Layer& room = *frame().layers[2];
        return room.background ? room.background->pastes().size() : 0;
    }
    Active* active(FrameObject* object) { return static_cast<Active*>(object); }
    FrameObject* timer() { return &first(CrossRoomConstantsAndVariablesResettedOnDeath_112::type_id); }

private:
    std::vector<std::tuple<Image*, int, int>> hot_spots_;
};
