#include "engine/data/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/objects/string_helpers.h"

namespace fs = std::filesystem;

bool read_file_bytes(const std::string& path, std::string& out)
{
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // The size the file system reports is only a first guess: the bytes actually read decide.
    struct stat status;
    std::size_t expected = 0;
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode))
        expected = static_cast<std::size_t>(status.st_size);
    out.resize(expected + 1);
    std::size_t filled = 0;
    while (true) {
        filled += std::fread(out.data() + filled, 1, out.size() - filled, file);
        if (filled < out.size())
            break;
        out.resize(out.size() * 2);
    }
    bool ok = !std::ferror(file);
    std::fclose(file);
    out.resize(ok ? filled : 0);
    return ok;
}

namespace {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            errno = EIO;  // no progress, and no reason given
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens the target's one temporary file, beside it and named after it, as a new empty file;
// -1 when it cannot be made. A temporary left by an interrupted save of the same target is
// replaced, so interrupted saves never pile up; no other file is touched.
int open_temporary_beside(const fs::path& target, std::string& temporary)
{
    temporary = (target.parent_path() / ("." + target.filename().string() + ".tmp")).string();
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return -1;
    // Not following a link: the save writes only a file of its own.
    return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The target's folder, open and locked for the length of a save: saves into one folder take
// turns, from this process and from others (two games started at once on one world both write
// its settings file). Without turns, a second save replaces the first one's temporary while it is
// written; the first then renames the second's still empty file over the target, where a reader
// finds it empty, and the second's rename finds nothing. A folder that cannot be opened or locked
// leaves the save as it was without turns, to fail, if it does, at the step that fails.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& folder)
        : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~LockedFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Flushes the folder's entries (the rename) to the disk.
    void sync() const
    {
        if (fd_ >= 0)
            ::fsync(fd_);
    }

private:
    int fd_;
};

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view bytes)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    fs::path target(path);
    const LockedFolder folder(target.parent_path());
    std::string temporary;
    int fd = open_temporary_beside(target, temporary);
    if (fd < 0)
        return false;

    // Each step after a failed one is left out (but the temporary is closed); the first failure's
    // errno is the one reported.
    int failure = 0;
    auto step = [&failure](bool done) {
        if (!done && failure == 0)
            failure = errno != 0 ? errno : EIO;
        return failure == 0;
    };
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        step(::fchmod(fd, existing.st_mode & 07777) == 0);
    if (failure == 0 && step(write_all(fd, bytes)))
        step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (failure == 0)
        step(::rename(temporary.c_str(), path.c_str()) == 0);
    if (failure != 0) {
        ::unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    folder.sync();
    return true;
}

namespace {

bool starts_with_folder(const fs::path& path, const fs::path& folder)
{
    auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

}  // namespace

bool is_in_world_folder(const std::string& path)
{
    std::error_code error;
    bool failed = false;
    auto canonical = [&](const fs::path& p) {
        fs::path result = fs::weakly_canonical(p, error);
        failed = failed || error;
        return result;
    };
    fs::path target = canonical(fs::absolute(path, error));
    fs::path working = canonical(fs::current_path(error));
    fs::path world = canonical(working / "World");
    if (failed)
        return true;  // when in doubt, a save does not touch the world
    if (starts_with_folder(target, world))
        return true;
    // The folder spelt with another case, whether it exists or not.
    fs::path relative = target.lexically_relative(working);
    return !relative.empty() && to_lower_copy(relative.begin()->string()) == "world";
}
