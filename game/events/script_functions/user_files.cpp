#include "game/events/script_functions/user_files.h"

#include <iostream>

#include "engine/core/paths.h"

std::optional<std::string> save_folder_file(const std::string& folder, const std::string& name)
{
    if (!name.empty() && !is_contained_relative_path(name)) {
        std::cout << "Refusing a save file outside the save folder: " << name << std::endl;
        return std::nullopt;
    }
    return folder + "/" + name + ".ini";
}
