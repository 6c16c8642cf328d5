// Danger sync blocks rise into danger and sink back in time with the music, and a rung bell
// swings with its striker.
//
// A block's sync track is the item named by its identifier (string 9) in the music group that
// the first MusicIni_19 names in its string 0: one character per equal slice of the song, "X"
// where the block rises. The group's "Length" is the song's length in milliseconds. Value A is the
// block's frame step of the tick (1 rising, -1 sinking); it is deadly ("Lava" in string 0) from
// frame 3 on. The globals `scratch_text`, `scratch_a` and `scratch_b` hold the track, the play position and
// the length while a block is tested.
//
// The ring lives in the first CrossRoomConstantsAndVariablesResettedOnDeath_112: string 0 the
// rung bell's identifier, C the bell's swing (counting down to 0), D the ring clock (-1 idle, up
// to 390), E and F the striker's angular speed and angle.
#include <cmath>
#include <string>

#include "engine/audio/media.h"
#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/music_pattern.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"

bool Frame3::foreach_danger_sync_block(FrameObject* block)
{
    // With no emitter playing the sync source, the scratch cells keep what they held.
    auto* music = static_cast<INI*>(instance_of_type(MusicIni_19::type_id));
    if (group_is_on(group_danger_sync_blocks) && music) {
        const std::string source = string_of(music, 0);
        if (SelectionList emitters = with_string(type_instances<MusicEmitter_156>(*this), 4, source); !emitters.empty()) {
            global_strings->set(GlobalString::scratch_text, music->read_string(source, string_of(block, 9), ""));
            const auto channel = static_cast<int>(std::trunc(value_of(emitters.front(), value_G) - 1));
            global_values->set(GlobalValue::scratch_a,
                               channel >= 0 && channel < 32 && media ? media->channel_position_ms(channel) : 0);
            global_values->set(GlobalValue::scratch_b, music->read_number(source, "Length", 0));
        }
    }
    if (group_is_on(group_danger_sync_blocks)) {
        const std::string track = global_strings->get(GlobalString::scratch_text);
        if (pattern_character(track, global_values->get(GlobalValue::scratch_a),
                              global_values->get(GlobalValue::scratch_b)) == "X")
            set_value(block, value_A, 1);
    }
    return true;
}

void Frame3::events_danger_sync_blocks()
{
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        set_value(block, value_A, -1);
    run_event_foreach(loop_danger_sync_block, type_instances<DangerSyncBlock_209>(*this));
    if (leaving_group())
        return;
    // One frame per tick up or down, held at the ends by the frame clamp.
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this)) {
        Active* active = as_active(block);
        active->force_frame(static_cast<int>(std::trunc(value_of(block, value_A) + active->current_frame_index())));
    }
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        set_string(block, 0, "");
    for (FrameObject* block : type_instances<DangerSyncBlock_209>(*this))
        if (as_active(block)->current_frame_index() >= 3)
            set_string(block, 0, "Lava");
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
    if (strikers.size() == 1 && bells.size() == 1 && string_of(strikers.front(), 9) == rung &&
        string_of(bells.front(), 9) == rung) {
        as_active(strikers.front())->set_angle(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle));
        const double swing = value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing);
        as_active(bells.front())->set_angle(-(std::fabs(swing / 50) * sin_degrees(swing)));
    }
}
