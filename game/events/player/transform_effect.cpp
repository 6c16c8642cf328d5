// The burst of light of a transformation: at the player, a glow drawn additively that does not
// turn, and two slowly turning pieces of random size and look. The effect events fade, turn and
// remove them like every glow; the glow goes to the back of layer 7, the pieces behind the
// sprites of layer 2.
#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

using Glow = GlowSmokeEffect_55;
constexpr int glow_animation = 14;
constexpr double back_of_layer_seven = 2;

struct TurningPiece {
    double fade, turn;
};
constexpr TurningPiece turning_pieces[] = {{1.0, 0.5}, {1.5, -0.3}};

// A new glow at a player body drawn at random (the old body and the new one stand at the same
// place in the tick of a transformation).
Active* glow_at_the_player(Frame3& frame)
{
    SelectionList players = frame.qualifier_instances(qualifier_player);
    pick_random_instance(players);
    if (players.empty())
        return nullptr;
    FrameObject* player = players.front();
    auto* glow = create_instance<Glow>(frame, player->x, player->y, player->layer_index);
    glow->set_animation(glow_animation);
    return glow;
}

}  // namespace

bool Frame3::loop_transform_effect()
{
    if (!group_is_on(group_player_transform))
        return true;
    if (Active* glow = glow_at_the_player(*this)) {
        glow->set_shader(&additive_shader);
        set_value(glow, Glow::sprite_layer, back_of_layer_seven);
    }
    for (const TurningPiece& kind : turning_pieces)
        if (Active* piece = glow_at_the_player(*this)) {
            piece->set_direction(pick_random({1, 2}));
            set_value(piece, Glow::rotation, randrange(360));
            set_value(piece, Glow::turning_speed, kind.turn);
            set_value(piece, Glow::fading_speed, kind.fade);
            piece->set_scale(randrange(8) / 10.0 + 0.6);
        }
    return true;
}
