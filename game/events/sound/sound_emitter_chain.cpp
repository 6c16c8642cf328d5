// The sound emitters' chain, the last events of running play, once per tick: new emitters read
// their sound definitions, get a channel, the channels are mixed through the volume modifiers,
// sounds start and stop, and emitters that are done go. After every loop the group is tested
// again, and the chain ends when running play was switched off.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/random.h"
#include "game/events/sound/channel_holders.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

namespace {

// The emitters that each step of the chain works on. K is the delay: a waiting emitter is only
// fetched, stopped on request and counted down.
bool ready(const FrameObject* e)
{
    return value_of(e, SoundEmitter::delay) == 0;
}
bool fetch_requested(const FrameObject* e)
{
    return value_of(e, SoundEmitter::fetch_request) == 1;
}
bool to_prepare(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) <= tracking_waiting && value_of(e, SoundEmitter::first_channel) >= 1 &&
           ready(e);
}
bool tracked_and_started(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) == tracking_playing && value_of(e, SoundEmitter::channel) >= 1 &&
           ready(e);
}
bool to_play(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) <= tracking_waiting && value_of(e, SoundEmitter::channel) >= 1 &&
           ready(e);
}
bool stop_requested(const FrameObject* e)
{
    return value_of(e, SoundEmitter::stop_request) == 1;
}
bool without_channel(const FrameObject* e)
{
    return value_of(e, SoundEmitter::channel) == 0 && ready(e);
}
bool one_shot(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) == tracking_one_shot && ready(e);
}
bool newly_tracked(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) == tracking_waiting && ready(e);
}
bool tracked(const FrameObject* e)
{
    return value_of(e, SoundEmitter::tracking) >= tracking_waiting && ready(e);
}

// The sound definition's keys copied into the emitter as they are, each keeping the emitter's
// own when missing.
const std::pair<int, const char*> modulator_keys[] = {
    {SoundEmitter::volume_modulator_min, "Volume Modulator Min"},
    {SoundEmitter::volume_modulator_max, "Volume Modulator Max"},
    {SoundEmitter::frequency_modulator_min, "Frequency Modulator Min"},
    {SoundEmitter::frequency_modulator_max, "Frequency Modulator Max"}};
const std::pair<int, const char*> stop_trigger_keys[] = {{SoundEmitter::stop_trigger_0, "Stop Sound Trigger 0"},
                                                         {SoundEmitter::stop_trigger_1, "Stop Sound Trigger 1"}};

}  // namespace

SoundSystem sound_system(Frame& frame)
{
    return {first_instance<SoundSystemArray_164>(frame), first_instance<SoundSystemVariablesConstants_165>(frame)};
}

SoundChannel* emitter_channel(Media* media, double channel)
{
    return media ? media->channel(saturate_to_int(channel - 1)) : nullptr;
}

bool channel_playing(Media* media, double channel)
{
    SoundChannel* playing = emitter_channel(media, channel);
    return playing && !playing->is_free();
}

double curved_volume(double mixed, double exponent)
{
    return std::pow(mixed / 100.0, 1.0 / (exponent / 100.0)) * 100.0;
}

void Frame3::sound_emitter_chain()
{
    auto emitters = [this](bool (*condition)(const FrameObject*)) {
        return kept(qualifier_instances(qualifier_sound_emitters), condition);
    };
    auto all = [](const FrameObject*) { return true; };
    // A for-each loop over the emitters that the condition keeps (none: no loop); false when the
    // list leaves the group after it.
    auto for_each = [&](ForeachLoop loop, bool (*condition)(const FrameObject*)) {
        if (SelectionList selection = emitters(condition); !selection.empty())
            run_event_foreach(loop, selection);
        return !leaving_group();
    };

    if (!for_each(loop_fetch_sound_settings, fetch_requested))
        return;
    for (FrameObject* emitter : emitters(all))
        set_value(emitter, SoundEmitter::fetch_request, 0);
    if (!emitters(ready).empty()) {
        run_event_loop(FastLoop::clear_reserver_channels, 32, [this] { loop_clear_reserver_channels(); });
        if (leaving_group())
            return;
    }
    for (FrameObject* emitter : emitters(all))
        close_range(emitter, SoundEmitter::first_channel, SoundEmitter::last_channel);
    {
        ChannelHolders holders(qualifier_instances(qualifier_sound_emitters));
        channel_holders_of_walk = &holders;
        const bool going_on = for_each(loop_prepare_sound_emitter, to_prepare);
        channel_holders_of_walk = nullptr;
        if (!going_on || !for_each(loop_continuous_emitters, tracked_and_started))
            return;
    }
    run_event_loop(FastLoop::base_to_calculator, 32, [this] { loop_base_to_calculator(); });
    if (leaving_group())
        return;
    modifier_passes();
    if (leaving_group() || !for_each(loop_play_sound, to_play) || !for_each(loop_stop_sound, stop_requested))
        return;
    // Destroyed emitters stay in the lists until the end of the tick, so the later steps still
    // see them.
    destroy_all(emitters(without_channel));
    destroy_all(emitters(one_shot));
    for (FrameObject* emitter : emitters(newly_tracked))
        set_value(emitter, SoundEmitter::tracking, tracking_playing);
    destroy_all(emitters(stop_requested));
    if (!for_each(loop_free_continuous_emitter, tracked))
        return;
    for (FrameObject* emitter : emitters(all))
        set_value(emitter, SoundEmitter::delay, std::max(0.0, value_of(emitter, SoundEmitter::delay) - 1));
}

// An emitter's sound definition from "Sounds.ini", in the group that its string 0 names: the
// sound chosen by the select method, the volume and frequency (fixed or drawn from a range), the
// modulator ranges and the stop triggers. The group stays current afterwards.
bool Frame3::foreach_fetch_sound_settings(FrameObject* emitter)
{
    auto* sounds = first_instance<SoundsIni_7>(*this);
    if (!group_is_on(group_running_game) || !sounds)
        return true;
    sounds->set_group(string_of(emitter, SoundEmitter::sound));
    auto text = [&](const std::string& key, const std::string& fallback) {
        return sounds->read_current_string(key, fallback);
    };
    auto number = [&](const std::string& key, double fallback) { return sounds->read_current_number(key, fallback); };

    if (text("Select Method", "First") == "First")
        set_string(emitter, SoundEmitter::sound, text("Sound 0", ""));
    const std::string method = text("Select Method", "");
    if (method == "Range") {
        double position = std::min(std::max(value_of(emitter, SoundEmitter::range_position), 0.0), 0.999999);
        set_string(emitter, SoundEmitter::sound,
                   text("Sound " + number_to_string(std::floor(position * number("Sound Files", 1))), ""));
    }
    if (method == "Index")
        set_string(emitter, SoundEmitter::sound,
                   text("Sound " + number_to_string(value_of(emitter, SoundEmitter::sound_index)), ""));
    if (method == "Random")
        set_string(emitter, SoundEmitter::sound,
                   text("Sound " + int_to_string(randrange(saturate_to_int(number("Sound Files", 1)))), ""));

    set_value(emitter, SoundEmitter::volume, number("Volume", value_of(emitter, SoundEmitter::volume)));
    const double volume = value_of(emitter, SoundEmitter::volume);
    set_value(emitter, SoundEmitter::volume,
              random_int_range(static_cast<float>(number("Volume Min", volume)),
                               static_cast<float>(number("Volume Max", volume))));
    set_value(emitter, SoundEmitter::frequency,
              number("Frequency", value_of(emitter, SoundEmitter::frequency)));
    const double frequency = value_of(emitter, SoundEmitter::frequency);
    set_value(emitter, SoundEmitter::frequency,
              random_int_range(static_cast<float>(number("Frequency Min", frequency)),
                               static_cast<float>(number("Frequency Max", frequency))));
    for (const auto& [value, key] : modulator_keys)
        set_value(emitter, value, number(key, value_of(emitter, value)));
    for (const auto& [string, key] : stop_trigger_keys)
        set_string(emitter, string, text(key, string_of(emitter, string)));
    return true;
}

bool Frame3::loop_clear_reserver_channels()
{
    if (SoundSystem sound = sound_system(*this); sound && group_is_on(group_running_game))
        sound.array->set(row_reserved, loop_position(FastLoop::clear_reserver_channels), 0.0);
    return true;
}

// Gives the emitter a channel of its range and writes the channel's base row: see
// loop_allocate_channel for the choice. A channel taken has its old sound stopped, and the
// serial counter rises whether a channel was found or not.
bool Frame3::foreach_prepare_sound_emitter(FrameObject* emitter)
{
    SoundSystem sound = sound_system(*this);
    if (!sound || !group_is_on(group_running_game))
        return true;
    sound.set_variable(SoundVariables::lowest_serial, sound_serial_ceiling);
    const double count =
        value_of(emitter, SoundEmitter::last_channel) - value_of(emitter, SoundEmitter::first_channel) + 1;
    run_fast_loop(FastLoop::allocate_channel, saturate_to_int(count), [this] { loop_allocate_channel(); });
    if (!group_is_on(group_running_game))
        return true;
    const double channel = value_of(emitter, SoundEmitter::channel);
    if (SoundChannel* taken = emitter_channel(media, channel))
        taken->stop();
    if (channel >= 1 && channel <= sound_channel_count) {
        sound.set_base_row(channel, emitter);
        sound.set_row(channel, row_serial, sound.variable(SoundVariables::next_serial));
        sound.set_row(channel, row_reserved, 1);
    }
    sound.set_variable(SoundVariables::next_serial, sound.variable(SoundVariables::next_serial) + 1);
    return true;
}

// One channel of the range of the emitter being prepared. A channel that a tracked emitter holds
// is never taken. Otherwise the emitter takes the channel whose serial is the lowest seen so far
// (strictly lower, so the first wins on equal serials), and the first channel that neither plays
// nor was reserved since the last clearing ends the search.
bool Frame3::loop_allocate_channel()
{
    SoundSystem sound = sound_system(*this);
    FrameObject* emitter = foreach_instance[loop_prepare_sound_emitter];
    if (!sound || !emitter || !group_is_on(group_running_game))
        return true;
    const double channel =
        value_of(emitter, SoundEmitter::first_channel) + loop_position(FastLoop::allocate_channel);
    activate_group(group_channel_allocation_step);
    sound.set_variable(SoundVariables::candidate_channel, channel);
    // The walk over the new emitters counted once which channels tracked emitters hold.
    auto held_by_tracked = [&] {
        if (channel_holders_of_walk)
            return channel_holders_of_walk->held(channel);
        const SelectionList emitters = qualifier_instances(qualifier_sound_emitters);
        return std::ranges::any_of(emitters, [channel](FrameObject* other) {
            return value_of(other, SoundEmitter::channel) == channel &&
                   value_of(other, SoundEmitter::tracking) >= tracking_waiting;
        });
    };
    auto take = [&] {
        if (channel_holders_of_walk)
            channel_holders_of_walk->assign(emitter, channel);
        else
            set_value(emitter, SoundEmitter::channel, channel);
    };
    if (held_by_tracked())
        deactivate_group(group_channel_allocation_step);
    if (flag_is_set(group_channel_allocation_step) && sound.variable(SoundVariables::lowest_serial) > sound.row(channel, row_serial)) {
        sound.set_variable(SoundVariables::lowest_serial, sound.row(channel, row_serial));
        take();
    }
    if (flag_is_set(group_channel_allocation_step) && !channel_playing(media, channel) &&
        sound.row(channel, row_reserved) == 0) {
        take();
        stop_loop(FastLoop::allocate_channel);
    }
    return true;
}

// A tracked emitter that plays keeps its channel's base row up to date.
bool Frame3::foreach_continuous_emitters(FrameObject* emitter)
{
    SoundSystem sound = sound_system(*this);
    if (!sound || !group_is_on(group_running_game))
        return true;
    sound.set_base_row(value_of(emitter, SoundEmitter::channel), emitter);
    return true;
}
