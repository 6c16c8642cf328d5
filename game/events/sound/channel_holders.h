// The channels that tracked emitters hold, counted once for the walk that gives the new emitters
// their channels: a channel search asks here whether a tracked emitter holds a channel, rather
// than looking at every emitter for every channel of every new emitter.
#pragma once

#include <unordered_map>

#include "engine/objects/selection_list.h"

class ChannelHolders {
public:
    // The emitters as they are now; during the walk nothing but assign changes an emitter's channel,
    // and nothing changes an emitter's tracking.
    explicit ChannelHolders(const SelectionList& emitters);

    // Whether a tracked emitter (waiting or playing) has the channel as its channel.
    bool held(double channel) const;
    // Gives the emitter the channel, counting it for a tracked emitter.
    void assign(FrameObject* emitter, double channel);

private:
    // Tracked emitters by their channel; a channel that no number equals (not a number) is never
    // found, as no comparison finds it.
    std::unordered_map<double, int> tracked_on_;
};
