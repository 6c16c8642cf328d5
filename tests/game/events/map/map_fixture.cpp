#include "tests/game/events/map/map_fixture.h"

#include <ostream>

#include "engine/data/python_interpreter.h"
#include "engine/data/script_values.h"
#include "engine/graphics/image.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"

std::ostream& operator<<(std::ostream& out, const MapPaste& paste)
{
    return out << "{layer " << paste.layer << ", direction " << paste.direction << ", frame " << paste.frame << " at "
               << paste.x << ", " << paste.y << "}";
}

void MapScript::SetUp()
{
    ASSERT_FALSE(pristine_world().empty()) << "tools/make-world failed";
    game = std::make_unique<GameRun>(world.root());
    ASSERT_TRUE(game->run_until_frame(2, 30)) << game->output();
    // The game start loads the archive and the save data; no room loads, so that a pass runs only
    // the map's own events.
    frame().group_flags[group_room_loading] = 0;
    game->pass();
    ASSERT_EQ(game->strings().get(GlobalString::adventure), "Red");
    ASSERT_TRUE(exec_python("import interface.functions as f\n"));
}

INI& MapScript::save_data()
{
    return object<INI>(74);
}

BinaryArray& MapScript::rooms()
{
    return object<BinaryArray>(25);
}

INI& MapScript::room_settings()
{
    return object<INI>(26);
}

Active& MapScript::drawer()
{
    return object(64);
}

std::string MapScript::call(const std::string& expression)
{
    PyObject* value = eval_python(expression);
    std::string text = value ? PythonInterpreter::to_std_string(value) : "<error>";
    release_script_value(value);
    return text;
}

void MapScript::add_room(int x, int y, const std::map<std::string, std::string>& items)
{
    std::string text = "[General]\n";
    for (const auto& [key, value] : items)
        text += key + "=" + value + "\n";
    const std::string name = std::to_string(x) + "," + std::to_string(y) + " Settings";
    rooms().create_workspace(name);
    rooms().workspaces.find(name)->second.data = text;
}

int MapScript::first_frame_like(int direction, int frame)
{
    const auto& frames = (*drawer().animation_table)[0][direction]->frames;
    for (int shown = 0; shown < int(frames.size()); ++shown)
        if (frames[shown] == frames.at(frame))
            return shown;
    return -1;
}

std::vector<MapPaste> MapScript::map_pastes(int layer)
{
    std::vector<MapPaste> found;
    const LayerBackground* background = frame().layers.at(layer)->background.get();
    if (!background)
        return found;
    for (const PasteCommand& paste : background->pastes()) {
        MapPaste match{layer, -1, -1, paste.dest_x, paste.dest_y};
        for (int direction = 1; direction <= 3 && match.frame < 0; ++direction) {
            const auto& frames = (*drawer().animation_table)[0][direction]->frames;
            for (int shown = 0; shown < int(frames.size()) && match.frame < 0; ++shown)
                if (frames[shown] == paste.image)
                    match.direction = direction, match.frame = shown;
        }
        found.push_back(match);
    }
    return found;
}

MapPaste MapScript::stamp(int layer, int cell_x, int cell_y, int direction, int frame)
{
    Image* picture = (*drawer().animation_table)[0][direction]->frames.at(frame);
    return {layer, direction, first_frame_like(direction, frame), origin_x + 16 * cell_x - picture->hot_x,
            origin_y + 16 * cell_y - picture->hot_y};
}
