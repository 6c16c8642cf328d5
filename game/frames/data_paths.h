// Paths that the world's data files name. A name comes from a data file, so the file it gives must
// lie inside the world: a name that would lead out of it is refused with one line.
#pragma once

#include <optional>
#include <string>

// world + "/" + folder + "/" + name + extension (without the folder when it is empty), or nothing
// when that path would lead outside the world folder. The name may climb out of its own folder
// into another one of the world ("../Ambiance/Drone" from "Music"). An empty name stays: the file
// it gives does not exist, which its loader reports.
std::optional<std::string> world_data_path(const std::string& world, const std::string& folder,
                                           const std::string& name, const std::string& extension);

// Prints reason + ": " + name, once per run for each such line: the same name is often tried
// again every tick (a music track is made anew while its file does not play), and a line at every
// try would bury every other message.
void report_refused_name(const std::string& reason, const std::string& name);
