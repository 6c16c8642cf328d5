// Paths that the world's data files name. A name comes from a data file, so it must stay below
// its folder: a name that would leave it is refused with one line.
#pragma once

#include <optional>
#include <string>

// True when a name from the world's data stays below the folder whose file it names; otherwise
// false, and one line on standard output says that it is refused (the name is absolute or climbs
// out with ".."). An empty name stays: the file it gives does not exist, which its loader reports.
bool is_world_name(const std::string& name);

// world + "/" + folder + "/" + name + extension (without the folder when it is empty), or nothing
// when is_world_name refuses the name.
std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension);
