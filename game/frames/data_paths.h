// Paths that the world's data files name. A name comes from a data file, so it must stay below
// its folder: a name that would leave it is refused with one line.
#pragma once

#include <optional>
#include <string>

// world + "/" + folder + "/" + name + extension (without the folder when it is empty), or nothing (and a line on standard output) when
// the name is absolute or climbs out with "..".
std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension);
