/*
 * Maps a regular file through mmap and owns the mapping until release unmaps it. The three members
 * change together: data_ and size_ describe the mapping, and open_ tells an empty file from a
 * failure. A move empties its source, so no mapping is unmapped twice.
 */
#include "engine/core/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

MappedFile::MappedFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status;
    // A directory can be opened read-only too, so the type is checked.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        size_ = std::size_t(status.st_size);
        // mmap refuses a length of 0; an empty file gets null instead, which differs from
        // MAP_FAILED and so counts as open.
        void* mapping = size_ ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0) : nullptr;
        open_ = mapping != MAP_FAILED;
        data_ = open_ ? static_cast<const std::uint8_t*>(mapping) : nullptr;
        if (!open_)
            size_ = 0;
    }
    // The mapping keeps the file's contents; the descriptor is not needed any more.
    ::close(descriptor);
}

MappedFile::~MappedFile()
{
    release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      open_(std::exchange(other.open_, false))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

void MappedFile::release()
{
    if (data_)
        munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    open_ = false;
}
