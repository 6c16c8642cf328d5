/*
 * Opens regular files for reading and tells them apart by device, inode, size and modification
 * time. open() hands out a shared, read-only object that owns its descriptor and closes it when
 * the last holder lets go. read_at takes the position from its caller and changes no member, so
 * readers that share the object need no order among themselves.
 */
#include "engine/audio/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace TarnokAudio {

namespace {

FileIdentity identity_from(const struct stat& status)
{
    return {status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

}  // namespace

std::optional<FileIdentity> identity_of_file(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return identity_from(status);
}

OpenFile::OpenFile(int descriptor) : descriptor_(descriptor)
{
    struct stat status {};
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0)
        identity_ = identity_from(status);
}

OpenFile::~OpenFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::shared_ptr<const OpenFile> OpenFile::open(const std::string& path)
{
    // Without blocking: opening a pipe for reading would wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return nullptr;
    // Owned before the type check, so a refusal below closes the descriptor through the
    // destructor.
    auto file = std::make_shared<const OpenFile>(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    ::fcntl(descriptor, F_SETFL, 0);
    return file;
}

std::size_t OpenFile::read_at(void* destination, std::size_t count, std::uint64_t position) const
{
    for (;;) {
        const ssize_t got = ::pread(descriptor_, destination, count, static_cast<off_t>(position));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // EINTR means that a signal came before any byte was read, so the same read is tried
        // again.
        if (errno != EINTR)
            return 0;
    }
}

}  // namespace TarnokAudio
