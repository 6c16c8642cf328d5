/*
 * Starts the game in a small test room and gives the map tests its stores and the object whose
 * pictures the map is drawn with. Tests write save data, run a script call, then compare
 * map_pastes(), which reads what was drawn, with stamp(), which works out what should be. Both
 * identify a picture by the first frame that shares its image, so their results can be compared
 * directly.
 */
#include "tests/game/events/map/map_fixture.h"

#include <ostream>

#include "engine/graphics/image.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"

std::ostream& operator<<(std::ostream& out, const MapPaste& paste)
{
    return out << "{layer " << paste.layer << ", direction " << paste.direction << ", frame " << paste.frame << " at "
               << paste.x << ", " << paste.y << "}";
}

MapScript::MapScript()
{
    room = TestRoom{};
    room.settings = "[General]\nRed=0\n";
    start = {40, 25, 400, 300, 1, ""};
}

void MapScript::SetUp()
{
    RoomPlayTest::SetUp();
    // With start_in_set_up off, the test starts the game itself, so the game's strings can't be
    // checked here.
    if (HasFatalFailure() || !start_in_set_up)
        return;
    ASSERT_EQ(game->strings().get(GlobalString::adventure), "Red");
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

void MapScript::add_room(int x, int y, const std::map<std::string, std::string>& items)
{
    std::string text = "[General]\n";
    for (const auto& [key, value] : items)
        text += key + "=" + value + "\n";
    const std::string name = std::to_string(x) + "," + std::to_string(y) + " Settings";
    rooms().create_workspace(name);
    // The lookup relies on the workspace created just above; its result is used unchecked.
    rooms().workspaces.find(name)->second.data = text;
}

int MapScript::first_frame_like(int direction, int frame)
{
    const auto& frames = (*drawer().animation_table)[0][direction]->frames;
    // Several frames may share one image, and a paste records only the image, so the lowest such
    // frame stands for all.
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
        // The -1 values remain when no picture matches, so a foreign paste shows up as a mismatch.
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
    // The picture's hot spot lands on the cell's corner, so its top left is the corner minus the
    // hot spot.
    return {layer, direction, first_frame_like(direction, frame), origin_x + 16 * cell_x - picture->hot_x,
            origin_y + 16 * cell_y - picture->hot_y};
}
