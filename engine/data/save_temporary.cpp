#include "engine/data/save_temporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporary_end = ".tmp";
constexpr std::size_t random_digits = 16;
constexpr std::string_view hex_digits = "0123456789abcdef";

// Random where the system gives random bytes at once; the process and a count keep names apart
// where it does not (a name already taken is passed over anyway).
std::string random_part()
{
    static std::atomic<std::uint64_t> count{0};
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = 0;
    std::uint64_t value = random ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ count++;
    std::string digits(random_digits, '0');
    for (char& digit : digits) {
        digit = hex_digits[value & 15];
        value >>= 4;
    }
    return digits;
}

std::string temporary_name(const std::string& target_name)
{
    return "." + target_name + "." + random_part() + std::string(temporary_end);
}

bool is_temporary_of(std::string_view name, const std::string& target_name)
{
    const std::size_t start = 1 + target_name.size() + 1;
    if (name.size() != start + random_digits + temporary_end.size() || name[0] != '.' ||
        name.substr(1, target_name.size()) != target_name || name[start - 1] != '.' ||
        name.substr(start + random_digits) != temporary_end)
        return false;
    return name.substr(start, random_digits).find_first_not_of(hex_digits) == std::string_view::npos;
}

// True when the path names (without following a link) the file with that status.
bool still_names(const std::string& path, const struct stat& file)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 && named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

bool still_names(const std::string& path, int descriptor)
{
    struct stat file;
    return ::fstat(descriptor, &file) == 0 && still_names(path, file);
}

void remove_if_abandoned(const std::string& path)
{
    // Not following a link, and not waiting for a writer where a pipe bears the name. Opened for
    // writing where it may be, as some network file systems lock only files open for writing; a
    // temporary that took a read-only file's permissions is opened for reading.
    int descriptor = -1;
    for (int access : {O_WRONLY, O_RDONLY}) {
        descriptor = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0)
            break;
    }
    if (descriptor < 0)
        return;
    struct stat file;
    if (::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        still_names(path, file))
        ::unlink(path.c_str());
    ::close(descriptor);
}

// A name taken, or a file that a sweep took for abandoned before it could be locked: another name
// is tried. More tries than this mean something keeps failing, which is then reported.
constexpr int tries = 16;

}  // namespace

SaveTemporary::SaveTemporary(const fs::path& folder, const std::string& target_name)
{
    int failure = EEXIST;
    for (int attempt = 0; attempt < tries && descriptor_ < 0; ++attempt) {
        path_ = (folder / temporary_name(target_name)).string();
        // Not following a link: the save writes only a file of its own.
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor_ < 0) {
            failure = errno;
            if (failure != EEXIST)
                break;
            continue;
        }
        // A lock that another holds at once belongs to a sweep that is removing this file. Where
        // the file system has no locks, no sweep removes it either.
        const bool locked = ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (!locked || !still_names(path_, descriptor_)) {
            ::close(descriptor_);
            descriptor_ = -1;
            failure = EAGAIN;
        }
    }
    if (descriptor_ < 0)
        errno = failure;
}

SaveTemporary::~SaveTemporary()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

int SaveTemporary::open_for_writing() const
{
    return ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
}

void remove_abandoned_temporaries(const fs::path& folder, const std::string& target_name)
{
    std::error_code error;
    const fs::directory_iterator end;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error); !error && entry != end;
         entry.increment(error)) {
        if (is_temporary_of(entry->path().filename().string(), target_name))
            remove_if_abandoned(entry->path().string());
    }
}
