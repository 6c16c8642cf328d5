#include "engine/data/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/data/save_temporary.h"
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

// Flushes the folder's entries (the rename) to the disk.
void sync_folder(const fs::path& folder)
{
    int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view bytes)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    remove_abandoned_temporaries(folder, name);
    const SaveTemporary temporary(folder, name);
    if (!temporary.made())
        return false;
    // Each step after a failed one is left out (but the temporary is closed); the first failure's
    // errno is the one reported. The temporary is written through a descriptor of its own, so that
    // closing it (which reports a late write error) leaves the temporary locked until the rename.
    int failure = 0;
    auto step = [&failure](bool done) {
        if (!done && failure == 0)
            failure = errno != 0 ? errno : EIO;
        return failure == 0;
    };
    const int fd = temporary.open_for_writing();
    if (step(fd >= 0)) {
        struct stat existing;
        if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            step(::fchmod(fd, existing.st_mode & 07777) == 0);
        if (failure == 0 && step(write_all(fd, bytes)))
            step(::fsync(fd) == 0);
        step(::close(fd) == 0);
    }
    if (failure == 0)
        step(::rename(temporary.path().c_str(), path.c_str()) == 0);
    if (failure != 0) {
        ::unlink(temporary.path().c_str());
        errno = failure;
        return false;
    }
    sync_folder(folder);
    return true;
}

namespace {

bool has_too_long_name(const fs::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const fs::path& name) { return name.native().size() > NAME_MAX; });
}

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
    // A name longer than the file system takes names no file, the world's or another: the save
    // fails by itself and says so.
    if (error == std::errc::filename_too_long && has_too_long_name(path))
        return false;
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
