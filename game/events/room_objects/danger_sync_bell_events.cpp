// Danger sync blocks rise into danger and sink back in time with the music, and a rung bell
// swings with its striker.
//
// A block's sync track is the item named by its identifier in the room's music group: it rises
// on a beat of the track and sinks otherwise, and it is deadly from frame 3 on.
//
// The ring lives in the first CrossRoomConstantsAndVariablesResettedOnDeath_112: string 0 the
// rung bell's identifier, C the bell's swing (counting down to 0), D the ring clock (-1 idle, up
// to 390), E and F the striker's angular speed and angle.
#include <cmath>
#include <string>

#include "engine/objects/maths.h"
#include "game/events/event_list/value_steps.h"
#include "game/events/sound/music_sync.h"
#include "game/frames/frame3.h"

bool Frame3::foreach_danger_sync_block(FrameObject* block)
{
    if (!group_is_on(group_danger_sync_blocks))
        return true;
    read_sync_track(*this, string_of(block, DangerSyncBlock_209::identifier));
    if (on_sync_beat(*this))
        set_value(block, DangerSyncBlock_209::frame_step, 1);
    return true;
}

void Frame3::events_danger_sync_blocks()
{
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        set_value(block, DangerSyncBlock_209::frame_step, -1);
    run_event_foreach(loop_danger_sync_block, type_instances<DangerSyncBlock_209>(*this));
    if (leaving_group())
        return;
    // One frame per tick up or down, held at the ends by the frame clamp.
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this)) {
        Active* active = as_active(block);
        active->force_frame(
            saturate_to_int(value_of(block, DangerSyncBlock_209::frame_step) + active->current_frame_index()));
    }
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        set_string(block, DangerSyncBlock_209::cause, "");
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        if (as_active(block)->current_frame_index() >= 3)
            set_string(block, DangerSyncBlock_209::cause, "Lava");
    end_group(group_danger_sync_blocks);
}

// The striker turns up for 70 ticks, faster and faster; at tick 70 the bell starts to swing and
// the swing decays by 1 per tick; from tick 120 the striker turns back by half a degree per tick.
void Frame3::bell_swing_events()
{
    FrameObject* ring = first_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(*this);
    if (!ring)
        return;
    auto clock = [ring] { return value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock); };
    if (clock() >= 0 && clock() < 390)
        add_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock, 1);
    if (clock() >= 0 && clock() <= 70) {
        add_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle, value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed));
        add_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed, value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed) / 20 + 0.013);
    }
    if (clock() == 70)
        set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing, 1440);
    set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing, approach_value_int(static_cast<float>(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing)), 1, 0));
    if (clock() >= 120 && clock() < 390)
        add_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle, -0.5);

    const SelectionList& strikers = type_instances<BellHitDevice_159>(*this);
    const SelectionList& bells = type_instances<Bell_93>(*this);
    const std::string rung = string_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::rung_bell);
    if (strikers.size() == 1 && bells.size() == 1 && string_of(strikers.front(), BellHitDevice_159::identifier) == rung &&
        string_of(bells.front(), Bell_93::identifier) == rung) {
        as_active(strikers.front())->set_angle(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle));
        const double swing = value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing);
        as_active(bells.front())->set_angle(-(std::fabs(swing / 50) * sin_degrees(swing)));
    }
}
