#include "game/frames/data_paths.h"

#include <iostream>

#include "engine/core/paths.h"

bool is_world_name(const std::string& name)
{
    if (name.empty() || is_contained_relative_path(name))
        return true;
    std::cout << "Refusing a path outside the world folder: " << name << std::endl;
    return false;
}

std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension)
{
    if (!is_world_name(name))
        return std::nullopt;
    return world + "/" + (folder.empty() ? "" : folder + "/") + name + extension;
}
