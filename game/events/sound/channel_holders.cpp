/*
 * Counts the tracked emitters per channel once, then keeps the counts in step as assign moves
 * emitters, so held needs only a lookup.
 */
#include "game/events/sound/channel_holders.h"

#include "game/events/sound/sound_system.h"

namespace {

bool is_tracked(const FrameObject* emitter)
{
    return value_of(emitter, SoundEmitter::tracking) >= tracking_waiting;
}

}  // namespace

ChannelHolders::ChannelHolders(const SelectionList& emitters)
{
    for (FrameObject* emitter : emitters)
        if (is_tracked(emitter))
            ++tracked_on_[value_of(emitter, SoundEmitter::channel)];
}

bool ChannelHolders::held(double channel) const
{
    const auto found = tracked_on_.find(channel);
    // A channel counted down to 0 keeps its entry, so the count is tested too.
    return found != tracked_on_.end() && found->second > 0;
}

void ChannelHolders::assign(FrameObject* emitter, double channel)
{
    // The old channel must be counted down before set_value overwrites it.
    if (is_tracked(emitter)) {
        if (const auto old = tracked_on_.find(value_of(emitter, SoundEmitter::channel)); old != tracked_on_.end())
            --old->second;
        ++tracked_on_[channel];
    }
    set_value(emitter, SoundEmitter::channel, channel);
}
