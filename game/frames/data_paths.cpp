#include "game/frames/data_paths.h"

#include <iostream>

#include "engine/core/paths.h"

std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension)
{
    // An empty name still names a file (which does not exist): its loader reports it as usual.
    if (!name.empty() && !is_contained_relative_path(name)) {
        std::cout << "Refusing a path outside the world folder: " << name << std::endl;
        return std::nullopt;
    }
    return world + "/" + (folder.empty() ? "" : folder + "/") + name + extension;
}
