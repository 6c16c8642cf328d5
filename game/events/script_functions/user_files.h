// Files of the per-user save folder whose names scripts choose: the save slots and the
// achievement file.
#pragma once

#include <optional>
#include <string>

// folder + "/" + name + ".ini"; nothing, with one line on standard output (once per run for the
// name), when that file would lie outside the folder.
std::optional<std::string> save_folder_file(const std::string& folder, const std::string& name);
