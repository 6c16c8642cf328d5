/*
 * Fills named byte buffers from an archive or from loose files, and reads slices of the selected
 * one. A load turns the path into file bytes, walks them with a BinaryReader and copies each entry
 * into the map under its name. Selecting stores a pointer to a map entry, which the append, size
 * and read methods then work on, so a workspace has to be loaded or created, and then selected,
 * before those have an effect.
 */
#include "engine/data/binary_array.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "engine/core/paths.h"
#include "engine/data/binary_reader.h"
#include "engine/data/file_io.h"

BinaryArray::BinaryArray(std::string object_name, int object_x, int object_y, int object_type_id)
    : FrameObject(std::move(object_name), object_x, object_y, object_type_id)
{
}

bool BinaryArray::load_file(const std::string& path)
{
    std::string file = convert_path(path);
    std::string bytes;
    if (!read_file_bytes(file, bytes)) {
        std::cout << "Could not load file " << file << std::endl;
        return false;
    }
    return load_bytes(bytes, file);
}

bool BinaryArray::load_bytes(std::string_view bytes, const std::string& source)
{
    BinaryReader reader(bytes);
    ArchiveEntry entry;
    int whole_entries = 0;
    while (!reader.at_end()) {
        if (!reader.read_entry(entry)) {
            std::cout << "Archive cut short (" << source << "): " << whole_entries
                      << " whole entries loaded, the rest from byte " << reader.position() << " skipped" << std::endl;
            return false;
        }
        // An existing workspace is refilled in place, so a current_workspace pointer to it stays
        // valid and sees the new bytes. The assignments copy, because entry only holds views into
        // the caller's bytes.
        Workspace& workspace = workspaces[std::string(entry.name)];
        workspace.name = entry.name;
        workspace.data = entry.data;
        ++whole_entries;
    }
    return true;
}

void BinaryArray::create_workspace(const std::string& workspace_name)
{
    workspaces.try_emplace(workspace_name, Workspace{workspace_name, {}});
}

void BinaryArray::select_workspace(const std::string& workspace_name)
{
    auto found = workspaces.find(workspace_name);
    if (found != workspaces.end())
        current_workspace = &found->second;
}

bool BinaryArray::has_workspace(const std::string& workspace_name) const
{
    return workspaces.find(workspace_name) != workspaces.end();
}

bool BinaryArray::append_file(const std::string& path)
{
    if (!current_workspace)
        return false;
    std::string file = convert_path(path);
    std::string bytes;
    if (!read_file_bytes(file, bytes)) {
        std::cout << "Could not load file " << file << std::endl;
        return false;
    }
    current_workspace->data += bytes;
    return true;
}

int BinaryArray::workspace_size() const
{
    if (!current_workspace)
        return 0;
    // The limit comes before the cast, since a larger size would not fit the int result.
    return static_cast<int>(std::min<std::size_t>(current_workspace->data.size(), INT_MAX));
}

std::string BinaryArray::read_bytes(int position, int length) const
{
    if (length <= 0)
        return {};
    // The string starts as all 0 bytes, which supplies the padding: with 10 bytes of data,
    // position 8 and length 4, available is 2, so two bytes are copied and the last two stay 0.
    std::string out(static_cast<std::size_t>(length), '\0');
    if (current_workspace && position >= 0 && static_cast<std::size_t>(position) < current_workspace->data.size()) {
        std::size_t available = current_workspace->data.size() - static_cast<std::size_t>(position);
        current_workspace->data.copy(out.data(), std::min(available, out.size()), static_cast<std::size_t>(position));
    }
    return out;
}
