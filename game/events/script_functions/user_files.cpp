/*
 * Joins folder, name and extension into a path once the name passes the folder check.
 */
#include "game/events/script_functions/user_files.h"

#include "engine/core/paths.h"
#include "game/frames/data_paths.h"

std::optional<std::string> save_folder_file(const std::string& folder, const std::string& name)
{
    // Checks the same name plus extension that the path below uses.
    if (!stays_inside_folder(folder, name + ".ini")) {
        report_refused_name("Refusing a save file outside the save folder", name);
        return std::nullopt;
    }
    return folder + "/" + name + ".ini";
}
