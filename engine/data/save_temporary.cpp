#include "engine/data/save_temporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporary_end = ".tmp";
constexpr std::size_t random_digits = 16;
constexpr std::string_view hex_digits = "0123456789abcdef";

std::string hex(std::uint64_t value)
{
    std::string digits(random_digits, '0');
    for (char& digit : digits) {
        digit = hex_digits[value & 15];
        value >>= 4;
    }
    return digits;
}

// Random where the system gives random bytes at once; the process and a count keep names apart
// where it does not (a name already taken is passed over anyway).
std::string random_part()
{
    static std::atomic<std::uint64_t> count{0};
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = 0;
    return hex(random ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ count++);
}

// FNV-1a: the same on every build and machine, so that a later build still knows the temporaries a
// killed save of an earlier one left.
std::uint64_t name_hash(std::string_view name)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (unsigned char byte : name) {
        hash ^= byte;
        hash *= 0x100000001b3;
    }
    return hash;
}

// The longest file name that the folder's file system takes.
std::size_t name_limit(const fs::path& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// How the temporaries of one target are named in its folder: what comes before the random part,
// then the random part and the end. A shortened name has '-' where a whole one has '.' before its
// random part, so that neither form is ever read as the other's of some other target.
class TemporaryNames {
public:
    TemporaryNames(const fs::path& folder, const std::string& target_name)
    {
        const std::size_t limit = name_limit(folder);
        target_fits_ = target_name.size() <= limit;
        const std::size_t end = random_digits + temporary_end.size();
        if (2 + target_name.size() + end <= limit) {
            lead_ = "." + target_name + ".";
            return;
        }
        const std::string hash = "." + hex(name_hash(target_name)) + "-";
        std::size_t kept = std::min(target_name.size(), limit - std::min(limit, 1 + hash.size() + end));
        // Not through the middle of a UTF-8 character: some file systems take only whole ones.
        for (int step = 0; step < 3 && kept > 0 && kept < target_name.size() &&
                           (static_cast<unsigned char>(target_name[kept]) & 0xc0) == 0x80;
             ++step)
            --kept;
        lead_ = "." + target_name.substr(0, kept) + hash;
    }

    bool target_fits() const { return target_fits_; }
    std::string fresh() const { return lead_ + random_part() + std::string(temporary_end); }
    bool names_one(std::string_view name) const
    {
        return name.size() == lead_.size() + random_digits + temporary_end.size() && name.starts_with(lead_) &&
               name.ends_with(temporary_end) &&
               name.substr(lead_.size(), random_digits).find_first_not_of(hex_digits) == std::string_view::npos;
    }

private:
    std::string lead_;
    bool target_fits_ = true;
};

bool same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// True when the path names (without following a link) the file with that status.
bool still_names(const std::string& path, const struct stat& file)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 && same_file(named, file);
}

bool still_names(const std::string& path, int descriptor)
{
    struct stat file;
    return ::fstat(descriptor, &file) == 0 && still_names(path, file);
}

// True when a record lock covers some of the file: of any process, this one's included, whether
// bound to an open file or to its process (flock sees neither). A question the system cannot answer
// counts as a lock.
bool record_locked(int descriptor)
{
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_GETLK, &whole) != 0 || whole.l_type != F_UNLCK;
}

void remove_if_abandoned(const std::string& path)
{
    // Looked at before it is opened, without following a link: only a plain file is opened, so a
    // pipe's reader never sees a writer come and go, and a device is never touched.
    struct stat seen;
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode))
        return;
    // Should something else take the name meanwhile: not following a link, not waiting, not taking a
    // terminal, and let go unless it is the file looked at. Opened for writing where it may be, as
    // some network file systems lock only files open for writing; a temporary that took a read-only
    // file's permissions is opened for reading.
    int descriptor = -1;
    for (int access : {O_WRONLY, O_RDONLY}) {
        descriptor = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0)
            break;
    }
    if (descriptor < 0)
        return;
    struct stat file;
    // Record locks are asked about before the sweep's own flock, which some network file systems
    // make a record lock of.
    if (::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode) && same_file(file, seen) &&
        !record_locked(descriptor) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && still_names(path, file))
        ::unlink(path.c_str());
    ::close(descriptor);
}

// A name taken, or a file that a sweep took for abandoned before it could be locked: another name
// is tried. More tries than this mean something keeps failing, which is then reported.
constexpr int tries = 16;

}  // namespace

SaveTemporary::SaveTemporary(const fs::path& folder, const std::string& target_name)
{
    const TemporaryNames names(folder, target_name);
    if (!names.target_fits()) {
        errno = ENAMETOOLONG;
        return;
    }
    int failure = EEXIST;
    for (int attempt = 0; attempt < tries && descriptor_ < 0; ++attempt) {
        path_ = (folder / names.fresh()).string();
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
    const TemporaryNames names(folder, target_name);
    std::error_code error;
    const fs::directory_iterator end;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error); !error && entry != end;
         entry.increment(error)) {
        if (names.names_one(entry->path().filename().string()))
            remove_if_abandoned(entry->path().string());
    }
}
