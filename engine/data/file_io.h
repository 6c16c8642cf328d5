// Whole-file reads and atomic whole-file writes. Paths are used as given: callers pass them
// through convert_path first.
#pragma once

#include <string>
#include <string_view>

// Replaces out with the file's bytes; false (out emptied) when the file cannot be opened or read.
// The buffer grows with what is actually read, never by a size the data claims.
bool read_file_bytes(const std::string& path, std::string& out);

// Writes the bytes to a temporary file in the target's folder, flushes it to the disk and renames
// it over the target, so the target holds either its old bytes or all the new ones. An existing
// target keeps its permissions. False, with the target untouched and no temporary file left, when
// any step fails; errno then tells why the first failing step failed. The save never waits for
// another process: each save has a temporary of its own (save_temporary.h), so two saving the same
// file at once both succeed, the last rename is what stays, and a reader always finds one of them
// whole. A temporary that a killed save left is removed by a later save of the same target.
bool write_file_atomically(const std::string& path, std::string_view bytes);

// True when the path lies inside the world folder "World" of the working directory (its
// spelling compared without case, symbolic links followed). A world's own files are never
// overwritten by a save.
bool is_in_world_folder(const std::string& path);
