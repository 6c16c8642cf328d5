// Mixing the channels: every channel's base row is copied into its mixed columns, each volume
// modifier first adds its offsets to the channels of its ranges and then scales them by its
// percentages (all additions before any scaling), and every channel gets the result.
#include <algorithm>

#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

void Frame3::modifier_passes()
{
    SelectionList modifiers = qualifier_instances(qualifier_volume_modifiers);
    for (FrameObject* modifier : modifiers)
        close_range(modifier, VolumeModifier::range_1_first, VolumeModifier::range_1_last);
    for (FrameObject* modifier : modifiers)
        close_range(modifier, VolumeModifier::range_2_first, VolumeModifier::range_2_last);
    for (Frame3Group pass : {group_modifier_pass_1, group_modifier_pass_2}) {
        activate_group(pass);
        run_event_foreach(loop_apply_modifiers, qualifier_instances(qualifier_volume_modifiers));
        deactivate_group(pass);
        if (leaving_group())
            return;
    }
    run_event_loop(FastLoop::set_channel, 32, [this] { loop_set_channel(); });
}

bool Frame3::loop_base_to_calculator()
{
    SoundSystem sound = sound_system(*this);
    if (!sound || !group_is_on(group_running_game))
        return true;
    const int row = loop_position(FastLoop::base_to_calculator);
    for (int column : {row_base_volume, row_base_pan, row_base_frequency})
        sound.array->set(column + row_mixed_volume, row, sound.array->get(column, row));
    return true;
}

namespace {

// A modifier's two channel ranges, in the order they are applied.
struct ChannelRange {
    int first, last;
};
constexpr ChannelRange modifier_ranges[] = {{VolumeModifier::range_1_first, VolumeModifier::range_1_last},
                                            {VolumeModifier::range_2_first, VolumeModifier::range_2_last}};

// What a modifier does to each mixed column: the first pass adds, the second scales by percent.
struct ModifierEffect {
    int column, added, percent;
};
constexpr ModifierEffect modifier_effects[] = {
    {row_mixed_volume, VolumeModifier::volume_added, VolumeModifier::volume_percent},
    {row_mixed_pan, VolumeModifier::pan_added, VolumeModifier::pan_percent},
    {row_mixed_frequency, VolumeModifier::frequency_added, VolumeModifier::frequency_percent}};

}  // namespace

// A modifier's ranges, each from its first to its last channel; a range whose first channel is
// below 1 is off.
bool Frame3::foreach_apply_modifiers(FrameObject* modifier)
{
    SoundSystem sound = sound_system(*this);
    for (const ChannelRange& range : modifier_ranges) {
        if (!sound || !group_is_on(group_running_game) || value_of(modifier, range.first) < 1)
            continue;
        sound.set_variable(SoundVariables::modifier_first_channel, value_of(modifier, range.first));
        const double count = value_of(modifier, range.last) - value_of(modifier, range.first) + 1;
        run_fast_loop(FastLoop::apply_modifier, saturate_to_int(count), [this] { loop_apply_modifier(); });
    }
    return true;
}

// One channel of the range being applied: the first pass adds the modifier's amounts to the mixed
// volume, pan and frequency, the second multiplies them by its percentages.
bool Frame3::loop_apply_modifier()
{
    SoundSystem sound = sound_system(*this);
    FrameObject* modifier = foreach_instance[loop_apply_modifiers];
    if (!sound || !modifier || !group_is_on(group_running_game))
        return true;
    const int row = saturate_to_int(loop_position(FastLoop::apply_modifier) + sound.variable(SoundVariables::modifier_first_channel) - 1);
    for (const ModifierEffect& effect : modifier_effects) {
        if (flag_is_set(group_modifier_pass_1))
            sound.array->set(effect.column, row,
                             value_of(modifier, effect.added) + sound.array->get(effect.column, row));
        if (flag_is_set(group_modifier_pass_2))
            sound.array->set(effect.column, row,
                             sound.array->get(effect.column, row) * value_of(modifier, effect.percent) / 100);
    }
    return true;
}

// Every channel gets its mixed volume (through the volume curve), pan and frequency (at least
// 100 Hz), whether a sound plays on it or not; the channel keeps them for its next sound.
bool Frame3::loop_set_channel()
{
    SoundSystem sound = sound_system(*this);
    const int row = loop_position(FastLoop::set_channel);
    SoundChannel* channel = media ? media->channel(row) : nullptr;
    if (!sound || !channel || !group_is_on(group_running_game))
        return true;
    channel->set_volume(curved_volume(sound.array->get(row_mixed_volume, row), sound.variable(SoundVariables::volume_curve)));
    channel->set_pan(sound.array->get(row_mixed_pan, row));
    channel->set_frequency(std::max(100.0, sound.array->get(row_mixed_frequency, row)));
    return true;
}
