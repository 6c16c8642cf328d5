// The lines of the settings menu: each setting text shows its caption (paragraph 0) and the
// current value of the setting that paragraph 1 names, read from the user settings in the
// current group that the game start chose ("General" or "Controls"). Both bodies run only while
// the game start runs.
#include "engine/data/ini_object.h"
#include "engine/objects/text.h"
#include "game/frames/frame3.h"
#include "game/objects/object_types.h"

namespace {

constexpr int keyboard_ini_type = KeyboardIni_5::type_id;
constexpr int settings_ini_type = SettingsIni_192::type_id;

}  // namespace

// A general option without a stored value shows "Error".
bool Frame3::foreach_get_general_setting(FrameObject* object)
{
    auto* line = dynamic_cast<Text*>(object);
    if (!line || !group_is_on(group_game_start))
        return true;
    auto* settings = static_cast<INI*>(instance_of_type(settings_ini_type));
    if (!settings)
        return true;
    std::string value = settings->read_current_string(line->get_paragraph(1), "Error");
    line->set_text(line->get_paragraph(0) + " " + value);
    return true;
}

// A key binding shows the name of its key; a code without a name (an unbound control looks up
// the empty code) shows "Error".
bool Frame3::foreach_get_keyboard_key(FrameObject* object)
{
    auto* line = dynamic_cast<Text*>(object);
    if (!line || !group_is_on(group_game_start))
        return true;
    auto* settings = static_cast<INI*>(instance_of_type(settings_ini_type));
    auto* keyboard = static_cast<INI*>(instance_of_type(keyboard_ini_type));
    if (!settings || !keyboard)
        return true;
    std::string code = settings->read_current_string(line->get_paragraph(1), "");
    line->set_text(line->get_paragraph(0) + " " + keyboard->read_string("Names", code, "Error"));
    return true;
}
