/*
 * Builds paths for files that world data names and reports each refusal once. An accepted path
 * comes back with the world folder in front.
 */
#include "game/frames/data_paths.h"

#include <iostream>
#include <set>

#include "engine/core/paths.h"

void report_refused_name(const std::string& reason, const std::string& name)
{
    static std::set<std::string> reported;
    const std::string line = reason + ": " + name;
    if (reported.insert(line).second)
        std::cout << line << std::endl;
}

std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension)
{
    const std::string below = (folder.empty() ? "" : folder + "/") + name + extension;
    // Folder and name are judged joined: "Music/../Ambiance/Drone.ogg" ends inside the world.
    if (!stays_inside_folder(world, below)) {
        report_refused_name("Refusing a path outside the world folder", name);
        return std::nullopt;
    }
    return world + "/" + below;
}
