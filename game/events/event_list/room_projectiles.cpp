#include "game/events/event_list/room_projectiles.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <iterator>
#include <tuple>

namespace {

constexpr int heat_seeker_missiles[] = {HeatSeekerBullet_117::type_id, 0};

struct ProjectileBound {
    const int* types;  // the types it counts together, 0-terminated
    long long most_alive;
    const char* held;  // what the room holds at most, and what then stops
};

// Every projectile counts towards the first bound. A world's robots and creatures fire a few shots
// a second, which burst on a wall or leave the screen within seconds: tens are alive in a busy room,
// a few hundred in the fiercest one can think of (four pulse arms firing their sixteen bullets every
// half second, each bullet two seconds in flight). A room full to the bound still plays a tick
// within a 60th of a second.
//
// A flying missile costs a tick up to three times what a bullet does (it steers, stretches,
// flickers, is drawn additively, bursts with a sound), so the heat seekers' missiles have a bound of
// their own within the first. A world's heat seekers fire a pair or a few every few seconds, and a
// missile lives at most 179 ticks: even a salvo of 120 pairs every 90 ticks keeps no more than 480
// alive.
constexpr ProjectileBound projectile_bounds[] = {
    {qualifier_room_projectiles, 1000, "projectiles: its robots and creatures fire no more until some are gone"},
    {heat_seeker_missiles, 500, "heat seeker missiles: its heat seekers fire no more until some are gone"},
};
static_assert(std::size(projectile_bounds) == std::tuple_size_v<decltype(Frame3::projectile_bounds_named)>);

bool counts(const ProjectileBound& bound, int type_id)
{
    for (const int* type = bound.types; *type != 0; ++type)
        if (*type == type_id)
            return true;
    return false;
}

// How many of `wanted` new projectiles the bound lets in. Projectiles destroyed in this tick stay
// listed until its end and are counted out; the count costs the same with a room at its bound,
// where every shot of every robot asks again.
long long room_under(Frame& frame, const ProjectileBound& bound, long long wanted)
{
    long long alive = 0;
    for (const int* type = bound.types; *type != 0; ++type)
        alive += static_cast<long long>(frame.instances_alive(*type));
    return std::clamp(bound.most_alive - alive, 0LL, wanted);
}

}  // namespace

long long admit_projectiles(Frame3& frame, int type_id, long long wanted)
{
    if (wanted <= 0)
        return 0;
    std::array<long long, std::size(projectile_bounds)> room{};
    long long admitted = wanted;
    for (std::size_t i = 0; i < room.size(); ++i) {
        room[i] = counts(projectile_bounds[i], type_id) ? room_under(frame, projectile_bounds[i], wanted) : wanted;
        admitted = std::min(admitted, room[i]);
    }
    // The bound that lets in the fewest is the one reached.
    for (std::size_t i = 0; i < room.size(); ++i)
        if (room[i] == admitted && admitted < wanted && !frame.projectile_bounds_named[i]) {
            frame.projectile_bounds_named[i] = true;
            std::cout << "A room holds at most " << projectile_bounds[i].most_alive << ' ' << projectile_bounds[i].held
                      << std::endl;
        }
    return admitted;
}
