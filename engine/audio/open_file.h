// A file opened for reading and shared by whoever reads it: the descriptor that the Ogg file
// checker read is the one that the game's decoders then read, so what plays is what was checked.
// Every read names its position (pread), so readers never move one another's place in the file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace TarnokAudio {

// What tells one file from another, or from itself after a change: the same path may come to
// name a file written anew.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at the path; nothing when there is no regular file there.
std::optional<FileIdentity> identity_of_file(const std::string& path);

class OpenFile {
public:
    // Takes the descriptor, which it closes when it goes; its size is read once, here.
    explicit OpenFile(int descriptor);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The regular file at the path, opened; null when it cannot be opened or is no regular file
    // (a pipe or a device would never end, or block the opening).
    static std::shared_ptr<const OpenFile> open(const std::string& path);

    int descriptor() const { return descriptor_; }
    const FileIdentity& identity() const { return identity_; }
    std::uint64_t size() const { return identity_.size; }

    // Reads up to count bytes from the position on; how many were read, 0 at the end or when the
    // read fails.
    std::size_t read_at(void* destination, std::size_t count, std::uint64_t position) const;

private:
    int descriptor_;
    FileIdentity identity_;
};

}  // namespace TarnokAudio
