// Non-player characters turn to face the player, and greet it again (their animation from frame
// 0, the opening before the loop) each time it comes near after having gone away.
#include "game/events/creatures/creature_objects.h"
#include "game/frames/frame3.h"

namespace {

// Players and NPCs stand "level" within this many pixels up or down, for the greeting.
constexpr double greeting_height = 32;

bool beyond_greeting_distance(const FrameObject* npc, const FrameObject* player)
{
    const double reach = value_of(npc, NPC_143::greeting_distance);
    return npc->x < player->x - reach || npc->x > player->x + reach;
}

bool within_greeting_distance(const FrameObject* npc, const FrameObject* player)
{
    const double reach = value_of(npc, NPC_143::greeting_distance);
    return player->x - reach < npc->x && npc->x < player->x + reach && player->y - greeting_height < npc->y &&
           npc->y < player->y + greeting_height;
}

}  // namespace

void Frame3::events_npcs()
{
    // Only while the player has one body: none, or two while it changes form, leave them alone.
    if (FrameObject* player = only_player(*this)) {
        const SelectionList& npcs = type_instances<NPC_143>(*this);
        for (FrameObject* npc : npcs)
            npc->set_direction(pose_towards(npc, player));
        for (FrameObject* npc : npcs)
            if (beyond_greeting_distance(npc, player))
                set_value(npc, NPC_143::player_gone, 1);
        for (FrameObject* npc : npcs)
            if (value_of(npc, NPC_143::player_gone) == 1 && within_greeting_distance(npc, player)) {
                set_value(npc, NPC_143::player_gone, 0);
                restart_animation_at(as_active(npc), 0);
            }
    }
    end_group(group_npcs);
}
