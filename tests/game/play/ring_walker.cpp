#include "tests/game/play/ring_walker.h"

#include "engine/objects/frame_object.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/room_grid.h"

namespace {

// The clearing's pit of lava lies under columns 15 and 16; a jump from column 13 clears it.
constexpr int pit_take_off_column = 13;
// Ticks that the jump key is held for a full jump.
constexpr int jump_length = 20;
// A hint is seen once it has faded in halfway.
constexpr int seen_alpha = 128;

}  // namespace

const std::vector<std::string> RingWalker::ring = {"0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "0,0"};

bool RingWalker::stuck(const std::string& where)
{
    stuck_at_ = where + " (in room " + play_.room() + ", tick " + std::to_string(play_.tick_count()) + ")";
    return false;
}

FrameObject* RingWalker::hint_seen(const std::string& control) const
{
    for (FrameObject* hint : type_instances<ControlHint_197>(play_.game_frame()))
        if (string_of(hint, ControlHint_197::control) == control && hint->blend_color.a >= seen_alpha)
            return hint;
    return nullptr;
}

bool RingWalker::walk_into(const std::string& next, int limit, const std::function<void()>& on_the_way)
{
    const int right = play_.control_key("Right"), up = play_.control_key("Up");
    const std::size_t from = play_.trace().size();
    walking_through_ = play_.room();
    bool climbing = false;
    play_.hold(right);
    const bool arrived = play_.tick_until(
        [&] {
            if (play_.playing() && play_.room() == next && !play_.lines_with("hook room_loaded", from).empty())
                return true;
            if (!play_.player())
                return false;
            if (on_the_way)
                on_the_way();
            if (const bool hinted = hint_seen("Up") != nullptr; hinted != climbing) {
                hinted ? play_.hold(up) : play_.release(up);
                climbing = hinted;
            }
            return false;
        },
        limit);
    play_.release(up);
    play_.release(right);
    return arrived;
}

// The hermit speaks when the clearing first loads; Select reads on to the end.
bool RingWalker::read_the_hermits_greeting()
{
    if (!play_.tick_until([&] { return play_.group_on(group_dialog_popup); }, 120))
        return stuck("the hermit did not speak");
    play_.read_dialog();
    return play_.tick_until([&] { return play_.group_on(group_in_room_play); }, 60) || stuck("the greeting did not end");
}

// Walking in, the key that reads the sign is seen over the player at the sign; Select reads it.
bool RingWalker::read_the_switchworks_sign()
{
    play_.hold(play_.control_key("Right"));
    if (!play_.tick_until([&] { return hint_seen("Select") != nullptr; }, 120))
        return stuck("no hint at the sign");
    play_.release(play_.control_key("Right"));
    play_.tap(play_.control_key("Select"));
    if (!play_.tick_until([&] { return play_.group_on(group_dialog_popup); }, 120))
        return stuck("the sign was not read");
    play_.read_dialog();
    return play_.tick_until([&] { return play_.group_on(group_in_room_play); }, 60) || stuck("the sign's text did not end");
}

bool RingWalker::walk_the_ring(const std::function<void(const Leg&)>& arrived)
{
    if (!play_.tick_until([&] { return play_.playing(); }, 300) || play_.room() != ring.front())
        return stuck("the first room never became playable");
    auto leg = [&](std::size_t next, int limit, const std::function<void()>& on_the_way = {}) {
        const Leg walked{ring[next], play_.trace().size()};
        if (!walk_into(ring[next], limit, on_the_way))
            return stuck("on the way to " + ring[next]);
        if (arrived)
            arrived(walked);
        return true;
    };

    if (!leg(1, 600) || !read_the_hermits_greeting())
        return false;
    // Over the pit: the jump key held for a full jump from the edge before it.
    const int up = play_.control_key("Up");
    int jump_held = 0;
    if (!leg(2, 900, [&] {
            if (play_.player()->x >= room_grid::middle_x(pit_take_off_column) && jump_held <= jump_length)
                ++jump_held <= jump_length ? play_.hold(up) : play_.release(up);
        }))
        return false;
    // The switchworks: the sign, then the lever underfoot; the gate holds the player back until
    // it has sunk.
    if (!read_the_switchworks_sign())
        return false;
    for (std::size_t next = 3; next < ring.size(); ++next)
        if (!leg(next, 900))
            return false;
    return true;
}
