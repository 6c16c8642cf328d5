// Function objects: the invisible script hooks of a room. An "Enter" function tells the scripts
// when the player comes into its area; at a usable "Trigger" function the player presses Select,
// walks (or rolls) to the function's spot under the game's control, turns as the function asks,
// and the scripts get "function_keypress" with the function's identifier.
//
// The walk lives in the player record (CommonPlayerVariablesResettedOnDeath_69): H the chosen
// function's identity, I the walk's length in ticks, J the facing, K and L the start position, M
// the ticks walked.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/ini_object.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"
#include "game/frames/frame3_group_tree.h"

namespace {

// Exact comparison, meant for flags and small whole numbers. The result is a filtered list, so
// later value changes do not drop entries from it.
SelectionList functions_where(Frame& frame, int index, double wanted)
{
    return kept(type_instances<Function_139>(frame),
                [index, wanted](FrameObject* function) { return value_of(function, index) == wanted; });
}

// The character's direction for a facing (-1 left, 1 right) in its outfit.
int facing_direction(Frame& frame, double facing)
{
    // Without a save object the outfit counts as 0. The outfit is added to the mapped facing, so
    // with outfit 2 a left facing gives 16 + 2 = 18 and a right facing 0 + 2 = 2.
    const auto* data = static_cast<INI*>(frame.instance_of_type(Savedata_85::type_id));
    const double outfit = data ? data->read_current_number("Outfit", 0) : 0;
    return saturate_to_int(map_range_int(static_cast<float>(facing), -1, 1, 16, 0, true) + outfit);
}

}  // namespace

// Runs the enter check, then works out afresh which triggers are usable, and on Select stores the
// walk in the player record and swaps the character group for the function key group. From then on
// events_function_keys moves the player. While the death group is on, it only ends its own group.
void Frame3::events_function_triggers()
{
    if (group_is_on(group_death)) {
        end_group(group_function_triggers);
        return;
    }
    // Both flags must be 0: a function that has had its check, or already has the player inside,
    // is not offered to the enter loop.
    const SelectionList unchecked = kept(functions_where(*this, Function_139::checked, 0), [](FrameObject* function) {
        return value_of(function, Function_139::player_inside) == 0;
    });
    if (!unchecked.empty()) {
        run_event_foreach(loop_check_function_enter, unchecked);
        if (leaving_group())
            return;
    }
    const SelectionList& functions = type_instances<Function_139>(*this);
    // Set only after the loop, which selects on this flag. A function is not checked again until
    // the flag goes back to 0.
    set_value_of_all(functions, Function_139::checked, 1);
    // Usability is granted first and then only taken away, so this line has to stay ahead of the
    // tests below it. A trigger with the player outside is granted 1 here and loses it on the next
    // line.
    set_value_of_all(with_string(functions, Function_139::mode, "Trigger"), Function_139::usable, 1);
    set_value_of_all(functions_where(*this, Function_139::player_inside, 0), Function_139::usable, 0);
    // Only a character standing on the level without an orb power can use a trigger.
    const SelectionList& quobbs = type_instances<Quobb_52>(*this);
    // One such character disables every function in the room. With no Quobb_52 present, neither
    // this test nor the next one takes anything away.
    if (std::any_of(quobbs.begin(), quobbs.end(),
                    [](FrameObject* quobb) { return value_of(quobb, Quobb_52::on_level) == 0; }))
        set_value_of_all(functions, Function_139::usable, 0);
    if (std::any_of(quobbs.begin(), quobbs.end(),
                    [](FrameObject* quobb) { return value_of(quobb, Quobb_52::power_timer) > 0; }))
        set_value_of_all(functions, Function_139::usable, 0);
    auto* record = first_instance<CommonPlayerVariablesResettedOnDeath_69>(*this);
    const std::string body = record ? string_of(record, CommonPlayerVariablesResettedOnDeath_69::body) : "";
    set_value_of_all(kept(functions,
                 [&body](FrameObject* function) {
                     // A function with an empty body accepts any body; otherwise the two strings
                     // must be equal.
                     return !string_of(function, Function_139::body).empty() &&
                            string_of(function, Function_139::body) != body;
                 }),
            Function_139::usable, 0);

    // The player is looked up only once Select was pressed at a usable trigger.
    const SelectionList usable = functions_where(*this, Function_139::usable, 1);
    const auto* input = first_instance<InputVariables_50>(*this);
    if (usable.empty() || !input || value_of(input, InputVariables_50::select_pressed) != 1 || !record)
        return;
    FrameObject* player = first_qualifier_instance(qualifier_player);
    if (!player)
        return;
    // When several triggers are usable at once, the first in the list wins.
    const FrameObject* chosen = usable.front();
    // The identity is stored as a number, not a pointer, because the walk spans many ticks and the
    // function is looked up again in each.
    set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_target, make_instance_ref(usable.front()).to_number());
    // One tick per pixel of straight distance, which the set-up of the walk then shortens: 30
    // across and 40 down gives 50. The minimum of 1 keeps the later division by this length from
    // being a division by zero when the player already stands on the spot.
    set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks, std::max(std::hypot(double(player->y - chosen->y), double(player->x - chosen->x)), 1.0));
    set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_x, player->x);
    set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_y, player->y);
    // A count left over from an earlier walk would make the new one start partway or count as
    // arrived.
    set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_done, 0);
    end_group(group_character);
    activate_group(group_function_keys);
}

// Moves the player one step per tick along the stored walk. The ball and the character have
// separate branches with the same stages: one-time set-up, step, turn on arrival, then hand-back
// to the character group and the script call. Each stage tests its objects again and is skipped
// when one is absent.
void Frame3::events_function_keys()
{
    // The ball's set-up uses the group's first one-shot and the character's the one after it.
    const int first_shot = group_one_shots[group_function_keys].first;
    FrameObject* record = first_instance<CommonPlayerVariablesResettedOnDeath_69>(*this);
    if (!record)
        return;
    // Gives null when no function carries the stored identity, so callers test it before use.
    auto chosen = [this, record]() -> FrameObject* {
        for (FrameObject* function : type_instances<Function_139>(*this))
            if (make_instance_ref(function).to_number() == value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_target))
                return function;
        return nullptr;
    };
    // Null for no instance and also for several: a branch runs only with exactly one ball or
    // character.
    auto only = [](const SelectionList& list) { return list.size() == 1 ? list.front() : nullptr; };
    auto ball = [&] { return only(type_instances<Ball_53>(*this)); };
    auto quobb = [&] { return only(type_instances<Quobb_52>(*this)); };
    // Share of the walk done, for example 3 of 6 ticks gives 0.5.
    auto fraction = [record] { return static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_done) / value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks)); };
    auto arrived = [record] { return value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks) <= value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_done); };

    // The ball rolls to 8 pixels above the spot, quickly, turned along its way.
    if (take_one_shot(first_shot) && ball() && chosen()) {
        // A distance of 50 becomes 6 ticks.
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks, value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks) * 0.12);
        Active* rolling = as_active(ball());
        rolling->set_animation(15);
        // The angle is the bearing from the spot to the ball, with y turned upwards: a ball level
        // with the spot gets 0 on its right and 180 on its left.
        rolling->set_angle(atan2_degrees(chosen()->y - rolling->y, rolling->x - chosen()->x));
    }
    if (ball() && chosen()) {
        ball()->set_x(interpolate_int(fraction(), static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_x)), chosen()->x, true));
        ball()->set_y(interpolate_int(fraction(), static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_y)), chosen()->y - 8, true));
        // Counted after the move, so the first step is taken at fraction 0, and arrival is tested
        // in the same tick as the last count.
        add_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_done, 1);
    }
    // A facing of 0 leaves the ball's direction alone. This must come before the next block, which
    // ends the walk and returns.
    if (ball() && arrived() && chosen() && value_of(chosen(), Function_139::facing) != 0) {
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::facing, value_of(chosen(), Function_139::facing));
        set_value(ball(), Ball_53::roll_direction, map_range_int(static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::facing)), -1, 1, 16, 0, true));
        as_active(ball())->force_direction(saturate_to_int(value_of(ball(), Ball_53::roll_direction)));
    }
    if (ball() && arrived() && chosen()) {
        Active* rolled = as_active(ball());
        rolled->set_animation(1);
        rolled->force_frame(0);
        // Clears the motion values so that the ball does not carry on with old speed once the
        // character group is back.
        for (int index : {Ball_53::roll_position, Ball_53::roll_speed, Ball_53::speed_x, Ball_53::speed_y})
            set_value(rolled, index, 0);
        rolled->set_angle(0);
        end_group(group_function_keys);
        activate_group(group_character);
        // The list goes on after this group without testing the groups around it again.
        if (PythonInterpreter* python = script_interpreter()) {
            python->add_arg(std::string("function_keypress"));
            python->add_arg(string_of(chosen(), Function_139::identifier));
            python->call_global("script_call");
        }
        // Keeps the character's branch from running in the tick in which the ball finished.
        return;
    }

    // The character runs to the spot, facing it.
    if (take_one_shot(first_shot + 1) && quobb() && chosen()) {
        as_active(quobb())->set_animation(2);
        // Picks the sign of the horizontal distance: a spot 40 pixels to the left gives -1, one 40
        // to the right gives 1.
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::facing, nearest_of_two_int(static_cast<float>(chosen()->x - quobb()->x), -1, 1));
        quobb()->set_direction(facing_direction(*this, value_of(record, CommonPlayerVariablesResettedOnDeath_69::facing)));
        // A distance of 50 becomes 37.5 ticks; the count is whole, so arrival comes at 38.
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks, value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks) * 0.75);
    }
    if (quobb() && chosen()) {
        quobb()->set_x(interpolate_int(fraction(), static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_x)), chosen()->x, true));
        quobb()->set_y(interpolate_int(fraction(), static_cast<float>(value_of(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_start_y)), chosen()->y, true));
        add_value(record, CommonPlayerVariablesResettedOnDeath_69::function_walk_done, 1);
    }
    // The function's own facing replaces the running direction; with 0 the character stays turned
    // the way it ran.
    if (quobb() && arrived() && chosen() && value_of(chosen(), Function_139::facing) != 0) {
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::facing, value_of(chosen(), Function_139::facing));
        quobb()->set_direction(facing_direction(*this, value_of(record, CommonPlayerVariablesResettedOnDeath_69::facing)));
    }
    if (quobb() && arrived() && chosen()) {
        as_active(quobb())->set_animation(11);
        set_value(quobb(), Quobb_52::speed_x, 0);
        set_value(quobb(), Quobb_52::speed_y, 0);
        end_group(group_function_keys);
        activate_group(group_character);
        // Called last, when the speeds are cleared and the groups are swapped back, so the script
        // starts from that state.
        call_script_hook(std::string("function_keypress"), string_of(chosen(), Function_139::identifier));
    }
}
