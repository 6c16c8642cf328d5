// The way through the demo world's ring, 0,0 to 5,0 and back into 0,0, walked on a play session
// with nothing but the keys a player has and what the game shows: the hermit's greeting read,
// the pit of the clearing jumped, the switchworks' sign read and its lever walked onto, and Up
// held wherever the key hint for Up is seen (a wall to climb). The play tests check the walk;
// the tick benchmark times it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/game/play/play_session.h"

class RingWalker {
public:
    // The rooms of the ring, in the order the right edges lead through them.
    static const std::vector<std::string> ring;
    // One room change of the walk: the room it led into, and the trace's length before it began.
    struct Leg {
        std::string into;
        std::size_t trace_from;
    };

    explicit RingWalker(PlaySession& play) : play_(play) {}

    // Walks from the start of a new game once round the ring; `arrived` hears each leg as the game
    // plays in its room. False where the walk got stuck; `stuck_at` then says where.
    bool walk_the_ring(const std::function<void(const Leg&)>& arrived = {});
    const std::string& stuck_at() const { return stuck_at_; }
    // The room that the walk last set out from to the next one.
    const std::string& walking_through() const { return walking_through_; }

    // The hint of the control, when one is seen on the screen.
    FrameObject* hint_seen(const std::string& control) const;

private:
    // Holds Right into the next room of the ring; wherever the hint for Up is seen, holds Up with
    // it until the hint fades, which climbs what the player stands against. True when the game
    // plays in the next room.
    bool walk_into(const std::string& next, int limit, const std::function<void()>& on_the_way = {});
    bool read_the_hermits_greeting();
    bool read_the_switchworks_sign();
    bool stuck(const std::string& where);

    PlaySession& play_;
    std::string walking_through_;
    std::string stuck_at_;
};
