// The BinaryArray object kind: named byte buffers (workspaces) for event code, read from the
// workspace archive "World.bin" or built from loose files. One workspace is current; the reads
// and the appends use it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/objects/frame_object.h"

struct Workspace {
    std::string name;
    std::string data;
};

class BinaryArray : public FrameObject {
public:
    BinaryArray(std::string name, int x, int y, int type_id);

    // Adds every whole entry of the archive, a later entry replacing an earlier one of the same
    // name (also one loaded before; the others stay). Nothing is selected. A file that cannot
    // be read prints "Could not load file <file>"; an archive that ends inside an entry keeps
    // the entries before it and prints where it was cut. True when the whole file was read.
    bool load_file(const std::string& path);
    // The same over archive bytes in memory; source names them in the message.
    bool load_bytes(std::string_view bytes, const std::string& source);

    // Adds an empty workspace; an existing one keeps its bytes. The current one does not change.
    void create_workspace(const std::string& workspace_name);
    // An unknown name changes nothing: the previous current workspace stays current.
    void select_workspace(const std::string& workspace_name);
    bool has_workspace(const std::string& workspace_name) const;
    // Appends the file's bytes to the current workspace. False, with nothing changed, when no
    // workspace is current or the file cannot be read (which prints "Could not load file").
    bool append_file(const std::string& path);
    // Bytes in the current workspace; 0 when none is current.
    int workspace_size() const;
    // Exactly length bytes (none for a negative length) from the position on; what lies outside
    // the current workspace's data, or everything when none is current, reads as 0 bytes.
    std::string read_bytes(int position, int length) const;

    std::map<std::string, Workspace, std::less<>> workspaces;
    // Points into workspaces, whose entries are never removed; a later load of the same name
    // replaces the bytes that the current workspace holds.
    Workspace* current_workspace = nullptr;
};
