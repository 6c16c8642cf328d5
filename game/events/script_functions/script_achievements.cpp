// Achievement functions: the achievement system and its title, the world's achievements, and the
// unlocked state that only the built-in system ("Internal") keeps, in the achievement file.
#include <optional>
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/script_values.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/script_functions/script_lists.h"
#include "game/events/script_functions/user_files.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int achievements_savedata_type = AchievementsSavedata_11::type_id;
constexpr int achievements_ini_type = AchievementsIni_12::type_id;
constexpr int achievement_icon_type = AchievementIcon_205::type_id;

INI* achievement_definitions(Frame& frame)
{
    return static_cast<INI*>(frame.instance_of_type(achievements_ini_type));
}

// The achievement's stored state (1 unlocked, 0 or missing locked) under the built-in system;
// nothing under any other system.
std::optional<double> stored_state(Frame3& frame, const std::string& achievement)
{
    if (frame.global_strings->get(GlobalString::achievement_system) != "Internal")
        return std::nullopt;
    auto* unlocked = static_cast<INI*>(frame.instance_of_type(achievements_savedata_type));
    if (!unlocked)
        return std::nullopt;
    return unlocked->read_current_number(achievement, 0.0);
}

}  // namespace

void Frame3::achievement_system(PyObject*)
{
    set_script_result(script_text(global_strings->get(GlobalString::achievement_system)));
}

void Frame3::achievement_title(PyObject*)
{
    if (auto* definitions = achievement_definitions(*this))
        set_script_result(script_text(
            definitions->read_string("General", global_strings->get(GlobalString::achievement_system) + " Title", "")));
}

// Every group of the definitions but "General", in group order, whatever the system.
void Frame3::achievement_list(PyObject*)
{
    auto* definitions = achievement_definitions(*this);
    if (!definitions)
        return;
    start_script_list(*global_values);
    run_fast_loop(FastLoop::list_achievements, definitions->group_count(), [this] { loop_list_achievements(); });
    set_script_result(finish_script_list(*global_values));
}

void Frame3::loop_list_achievements()
{
    auto* definitions = achievement_definitions(*this);
    if (!definitions)
        return;
    std::string name = definitions->group_name(loop_position(FastLoop::list_achievements));
    if (name != "General")
        append_to_script_list(*global_values, name);
}

// True for a stored 1, False for 0; any other value or system leaves None.
void Frame3::achievement_unlocked(PyObject* args)
{
    std::optional<double> state = stored_state(*this, script_arg_text(args, 0));
    if (state == 0.0)
        set_script_result(script_truth(false));
    if (state == 1.0)
        set_script_result(script_truth(true));
}

// Any name unlocks, listed or not. The unlock is recorded, saved at once and presented by the
// achievement groups; the result is False when the file could not be written.
void Frame3::achievement_unlock(PyObject* args)
{
    const std::string achievement = script_arg_text(args, 0);
    std::optional<double> state = stored_state(*this, achievement);
    if (state == 1.0)
        set_script_result(script_truth(false));
    if (state != 0.0)
        return;
    auto* unlocked = static_cast<INI*>(instance_of_type(achievements_savedata_type));
    unlocked->write_current_number(achievement, 1.0);
    auto path = save_folder_file(global_strings->get(GlobalString::save_folder),
                                 global_strings->get(GlobalString::achievements_file));
    bool saved = path && unlocked->save_file(*path, true);
    for (FrameObject* icon : instances_of(achievement_icon_type))
        icon->strings->set(AchievementIcon_205::achievement, achievement);
    activate_group(group_achievements);
    activate_group(group_achievement_popup);
    set_script_result(script_truth(saved));
}
