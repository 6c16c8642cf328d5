// A save beside other processes: it never waits for one (a holder of locks, a second game stopped in
// the middle of its own save), leaves a live saver's temporary to it, and removes only what a
// killed save of its own file left behind, touching nothing else (a pipe's reader is not woken).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/file_io.h"
#include "tests/support/temp_dir.h"
#include "tests/support/watchdog_process.h"

namespace fs = std::filesystem;

namespace {

class SavesBesideOtherProcesses : public testing::Test {
protected:
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The temporaries that saves of slot.ini write beside it.
    std::vector<std::string> temporaries() const
    {
        std::vector<std::string> names;
        for (const std::string& name : entries())
            if (name.starts_with(".slot.ini.") && name.ends_with(".tmp"))
                names.push_back(name);
        return names;
    }

    TempDir dir;
    ScopedWorkingDirectory working{dir.path()};
};

TEST_F(SavesBesideOtherProcesses, ASaveDoesNotWaitForAProcessHoldingLocksOnItsFolderAndItsFile)
{
    dir.write("Settings/slot.ini", "[G]\nk=old\n\n");
    const fs::path folder = dir.path() / "Settings";
    // The holder lets go only when told that the save has returned.
    WatchdogProcess holder([&] { return lock_every_way(folder) && lock_every_way(folder / "slot.ini"); }, [] {});
    ASSERT_TRUE(holder.held());
    EXPECT_TRUE(write_file_atomically("Settings/slot.ini", "[G]\nk=new\n\n"));
    EXPECT_TRUE(holder.released_in_order()) << "the save waited for the holder to let go";
    EXPECT_EQ(dir.read("Settings/slot.ini"), "[G]\nk=new\n\n");
}

// True when another process holds the file locked (flock), as a save holds its temporary.
bool held_by_another(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool held = file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (file >= 0)
        ::close(file);
    return held;
}

// A second game saving the same file in a loop, until told to stop; it ends with the number of its
// saves that failed, and reports each save it finished with a byte on a pipe.
class LoopingSaver {
public:
    explicit LoopingSaver(const std::string& text, const std::string& target = "slot.ini")
    {
        int stop[2], saved[2];
        if (::pipe2(stop, O_CLOEXEC) != 0 || ::pipe2(saved, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        process_ = ::fork();
        if (process_ == 0) {
            ::close(stop[1]);
            ::close(saved[0]);
            pollfd stop_word{stop[0], POLLIN, 0};
            int failed = 0;
            while (::poll(&stop_word, 1, 0) == 0) {
                failed += write_file_atomically(target, text) ? 0 : 1;
                if (::write(saved[1], "s", 1) != 1)
                    break;
            }
            ::_exit(std::min(failed, 254));
        }
        ::close(stop[0]);
        ::close(saved[1]);
        stop_ = stop[1];
        saved_ = saved[0];
    }
    ~LoopingSaver()
    {
        if (process_ > 0) {
            ::kill(process_, SIGKILL);
            ::waitpid(process_, nullptr, 0);
        }
        ::close(stop_);
        ::close(saved_);
    }
    pid_t process() const { return process_; }
    // The saves it finished since the last call.
    int saves_finished()
    {
        int count = 0;
        char byte;
        ssize_t got = 0;
        while ((got = ::read(saved_, &byte, 1)) == 1)
            ++count;
        ended_ = ended_ || got == 0;
        return count;
    }
    bool ended() const { return ended_; }
    void stop() const
    {
        ::kill(process_, SIGSTOP);
        ::waitpid(process_, nullptr, WUNTRACED);
    }
    void resume() const { ::kill(process_, SIGCONT); }
    // Tells it to stop after its save in progress, and gives the number of its saves that failed.
    int failed_saves_at_its_end()
    {
        resume();
        int status = 0;
        if (::write(stop_, "x", 1) != 1 || ::waitpid(process_, &status, 0) != process_)
            return -1;
        process_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t process_ = -1;
    int stop_ = -1;
    int saved_ = -1;
    bool ended_ = false;
};

// Stops the saver in the middle of a save, its temporary made and held and not yet renamed over its
// target (the temporary exists, locked, while it is stopped), and gives the temporary's name: the
// one entry of the folder not named in `known`. Empty when the saver was not caught so within a
// hundred of its saves; they are long enough to be caught so within a few.
std::string stop_in_the_middle_of_a_save(LoopingSaver& saver, const fs::path& folder,
                                         const std::vector<std::string>& known)
{
    const auto unknown_entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (std::find(known.begin(), known.end(), entry.path().filename().string()) == known.end())
                names.push_back(entry.path().filename().string());
        return names;
    };
    for (int finished = 0; finished < 100 && !saver.ended(); finished += saver.saves_finished()) {
        if (unknown_entries().empty())
            continue;
        saver.stop();
        const std::vector<std::string> caught = unknown_entries();
        if (caught.size() == 1 && held_by_another((folder / caught[0]).string()))
            return caught[0];
        saver.resume();
    }
    return "";
}

TEST_F(SavesBesideOtherProcesses, ASaverStoppedInTheMiddleOfItsSaveNeitherHoldsThisSaveNorLosesItsOwn)
{
    const std::string theirs = "[G]\nk=" + std::string(2 << 20, 'b') + "\n\n";
    const std::string ours = "[G]\nk=ours\n\n";
    dir.write("slot.ini", "[G]\nk=old\n\n");
    LoopingSaver saver(theirs);
    ASSERT_GT(saver.process(), 0);

    const std::string caught = stop_in_the_middle_of_a_save(saver, dir.path(), {"slot.ini"});
    ASSERT_NE(caught, "") << "the saver was never caught in the middle of a save";

    {
        WatchdogProcess watchdog([] { return true; }, [&] { saver.resume(); });
        EXPECT_TRUE(write_file_atomically("slot.ini", ours));
        EXPECT_TRUE(watchdog.released_in_order()) << "the save waited for the stopped saver";
    }
    EXPECT_EQ(dir.read("slot.ini"), ours);
    EXPECT_EQ(temporaries(), std::vector<std::string>{caught}) << "the stopped saver's temporary is its own";

    // Resumed, its save succeeds and its rename, the last, is what stays.
    EXPECT_EQ(saver.failed_saves_at_its_end(), 0);
    EXPECT_EQ(dir.read("slot.ini"), theirs);
    EXPECT_EQ(entries(), std::vector<std::string>{"slot.ini"});
}

// True when the text is whole UTF-8 characters.
bool is_utf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t length =
            lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t next = at + 1; next < at + length; ++next)
            if ((static_cast<unsigned char>(text[next]) & 0xc0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Two names as long as the file system takes, alike but for their last five bytes, of two-byte
// characters after a first letter (so that a temporary's name that keeps the start of either ends
// inside a character unless cut with care): each save removes the temporary a killed save of its
// own file left, and leaves the other file's.
TEST_F(SavesBesideOtherProcesses, TwoLongNamesThatStartAlikeEachKeepTheirOwnTemporaries)
{
    std::string start = "x";
    for (int letter = 0; letter < 124; ++letter)
        start += "é";
    start += "y";
    ASSERT_EQ(start.size(), 250u);
    const std::string targets[] = {start + "first", start + "other"};
    dir.write(targets[0], "[G]\nk=old\n\n");
    dir.write(targets[1], "[G]\nk=old\n\n");
    std::string left_by[2];
    for (int which = 0; which < 2; ++which) {
        const std::vector<std::string> known = entries();
        // Killed when it goes, in the middle of its save: its temporary is left, held by nobody.
        LoopingSaver saver("[G]\nk=" + std::string(2 << 20, 'b') + "\n\n", targets[which]);
        left_by[which] = stop_in_the_middle_of_a_save(saver, dir.path(), known);
        ASSERT_NE(left_by[which], "") << "the saver of file " << which << " was never caught in the middle of a save";
        EXPECT_TRUE(is_utf8(left_by[which])) << "a temporary's name is whole characters, as its file's is";
        EXPECT_TRUE(left_by[which].starts_with("." + start.substr(0, 101))) << "a temporary shows whose it is";
    }
    EXPECT_EQ(entries(), sorted({targets[0], targets[1], left_by[0], left_by[1]}));

    EXPECT_TRUE(write_file_atomically(targets[0], "[G]\nk=first\n\n"));
    EXPECT_EQ(entries(), sorted({targets[0], targets[1], left_by[1]}));
    EXPECT_TRUE(write_file_atomically(targets[1], "[G]\nk=other\n\n"));
    EXPECT_EQ(entries(), sorted({targets[0], targets[1]}));
    EXPECT_EQ(dir.read(targets[0]), "[G]\nk=first\n\n");
    EXPECT_EQ(dir.read(targets[1]), "[G]\nk=other\n\n");
}

// What a save of slot.ini finds beside it, and whether it is still there after the save: only the
// target's temporaries whose saver has gone are removed.
enum class Kind {
    file,
    read_only_file,
    held_file,  // by every kind of lock a live save or another program takes
    flocked_file,
    record_locked_file,
    open_file_locked_file,
    link,
    pipe,
    pipe_with_a_reader,
    folder
};

// Locks the file as the kind says, until the process ends: flock, a record lock over the whole
// file, or a shared lock bound to the open file over a few of its bytes.
bool lock_as(const fs::path& path, Kind kind)
{
    if (kind == Kind::held_file)
        return lock_every_way(path);
    if (kind != Kind::flocked_file && kind != Kind::record_locked_file && kind != Kind::open_file_locked_file)
        return true;
    const int file = ::open(path.c_str(), O_RDWR);
    struct flock range{};
    range.l_whence = SEEK_SET;
    switch (kind) {
    case Kind::flocked_file:
        return file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0;
    case Kind::record_locked_file:
        range.l_type = F_WRLCK;
        return file >= 0 && ::fcntl(file, F_SETLK, &range) == 0;
    case Kind::open_file_locked_file:
        range.l_type = F_RDLCK;
        range.l_start = 2;
        range.l_len = 3;
        return file >= 0 && ::fcntl(file, F_OFD_SETLK, &range) == 0;
    default:
        return false;
    }
}

// A program that reads a pipe by its name, as `cat` does: it waits in open until a writer comes,
// reads, and tells what it read first (or 'e' for the pipe's end).
class PipeReader {
public:
    explicit PipeReader(const fs::path& pipe) : pipe_(pipe)
    {
        int told[2];
        if (::pipe2(told, O_CLOEXEC) != 0)
            return;
        process_ = ::fork();
        if (process_ == 0) {
            ::close(told[0]);
            const int file = ::open(pipe_.c_str(), O_RDONLY);
            char first = 'e';
            if (file < 0 || ::read(file, &first, 1) != 1)
                first = 'e';
            ::_exit(::write(told[1], &first, 1) == 1 ? 0 : 1);
        }
        ::close(told[1]);
        told_ = told[0];
    }
    ~PipeReader()
    {
        if (process_ > 0) {
            ::kill(process_, SIGKILL);
            ::waitpid(process_, nullptr, 0);
        }
        ::close(told_);
    }
    // True when it sleeps in its open, waiting for a writer: a reader woken, even one that has not
    // run since, is not asleep.
    bool asleep_in_open() const
    {
        const std::string proc = "/proc/" + std::to_string(process_);
        std::string status, call;
        if (!read_file_bytes(proc + "/stat", status) || !read_file_bytes(proc + "/syscall", call))
            return false;
        const std::size_t state = status.rfind(") ");
        return state != std::string::npos && status.substr(state + 2, 1) == "S" &&
               call.starts_with(std::to_string(SYS_openat) + " ");
    }
    // Waits, at most about a minute, until it sleeps in its open.
    bool comes_to_wait() const
    {
        for (int look = 0; look < 60000; ++look) {
            if (asleep_in_open())
                return true;
            ::usleep(1000);
        }
        return false;
    }
    // Writes the byte into the pipe, where it still has a reader, and gives the first byte the
    // reader read.
    char first_read_after_writing(char byte)
    {
        const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            [[maybe_unused]] ssize_t written = ::write(writer, &byte, 1);
            ::close(writer);
        }
        char first = 0;
        return ::read(told_, &first, 1) == 1 ? first : 0;
    }

private:
    fs::path pipe_;
    pid_t process_ = -1;
    int told_ = -1;
};

struct Beside {
    const char* what;
    const char* name;
    Kind kind;
    bool stays;
};

class SaveFindsBesideItsTarget : public SavesBesideOtherProcesses, public testing::WithParamInterface<Beside> {};

TEST_P(SaveFindsBesideItsTarget, AndRemovesItOnlyWhenAKilledSaveLeftIt)
{
    const Beside& c = GetParam();
    const fs::path path = dir.path() / c.name;
    dir.write("elsewhere.txt", "kept");
    switch (c.kind) {
    case Kind::file:
    case Kind::held_file:
    case Kind::flocked_file:
    case Kind::record_locked_file:
    case Kind::open_file_locked_file:
        dir.write(c.name, "half a save");
        break;
    case Kind::read_only_file:
        dir.write(c.name, "half a save");
        fs::permissions(path, fs::perms::owner_read);
        break;
    case Kind::link:
        fs::create_symlink("elsewhere.txt", path);
        break;
    case Kind::pipe:
    case Kind::pipe_with_a_reader:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::folder:
        fs::create_directory(path);
        break;
    }
    std::optional<PipeReader> reader;
    if (c.kind == Kind::pipe_with_a_reader) {
        reader.emplace(path);
        ASSERT_TRUE(reader->comes_to_wait()) << "the pipe's reader never came to wait for a writer";
    }
    {
        // A live saver, or another program, holds its file. Should the save wait to open a pipe, a
        // reader and writer come to let it go.
        WatchdogProcess watchdog([&] { return lock_as(path, c.kind); },
                                 [&] { ::open(path.c_str(), O_RDWR | O_NONBLOCK); });
        ASSERT_TRUE(watchdog.held());
        EXPECT_TRUE(write_file_atomically("slot.ini", "[G]\nk=v\n\n"));
        EXPECT_TRUE(watchdog.released_in_order()) << "the save waited";
    }
    if (reader) {
        // Woken, it would have read the end of the pipe: no writer was left.
        EXPECT_TRUE(reader->asleep_in_open()) << "the save woke the pipe's reader";
        EXPECT_EQ(reader->first_read_after_writing('w'), 'w');
    }
    EXPECT_EQ(dir.read("slot.ini"), "[G]\nk=v\n\n");
    EXPECT_EQ(dir.read("elsewhere.txt"), "kept");
    std::vector<std::string> left = {"elsewhere.txt", "slot.ini"};
    if (c.stays)
        left.push_back(c.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entries(), left);
}

INSTANTIATE_TEST_SUITE_P(
    SavesBesideOtherProcesses, SaveFindsBesideItsTarget,
    testing::Values(Beside{"AnAbandonedTemporary", ".slot.ini.0123456789abcdef.tmp", Kind::file, false},
                    Beside{"AnAbandonedReadOnlyTemporary", ".slot.ini.0123456789abcdef.tmp", Kind::read_only_file,
                           false},
                    Beside{"ATemporaryALiveSaveHolds", ".slot.ini.0123456789abcdef.tmp", Kind::held_file, true},
                    Beside{"ALinkNamedAsATemporary", ".slot.ini.0123456789abcdef.tmp", Kind::link, true},
                    Beside{"ATemporaryUnderFlock", ".slot.ini.0123456789abcdef.tmp", Kind::flocked_file, true},
                    Beside{"ATemporaryUnderARecordLock", ".slot.ini.0123456789abcdef.tmp", Kind::record_locked_file,
                           true},
                    Beside{"ATemporaryUnderAnOpenFileLockOnSomeOfIt", ".slot.ini.0123456789abcdef.tmp",
                           Kind::open_file_locked_file, true},
                    Beside{"APipeNamedAsATemporary", ".slot.ini.0123456789abcdef.tmp", Kind::pipe, true},
                    Beside{"APipeNamedAsATemporaryThatAProgramWaitsToRead", ".slot.ini.0123456789abcdef.tmp",
                           Kind::pipe_with_a_reader, true},
                    Beside{"AFolderNamedAsATemporary", ".slot.ini.0123456789abcdef.tmp", Kind::folder, true},
                    Beside{"AnotherFilesTemporary", ".other.ini.0123456789abcdef.tmp", Kind::file, true},
                    Beside{"ALongerNamesTemporary", ".slot.ini.bak.0123456789abcdef.tmp", Kind::file, true},
                    Beside{"AShorterNamesTemporary", ".ini.0123456789abcdef.tmp", Kind::file, true},
                    Beside{"UpperCaseDigits", ".slot.ini.0123456789ABCDEF.tmp", Kind::file, true},
                    Beside{"FewerDigits", ".slot.ini.0123456789abcde.tmp", Kind::file, true},
                    Beside{"AnotherEnd", ".slot.ini.0123456789abcdef.tmp~", Kind::file, true},
                    Beside{"NoLeadingDot", "slot.ini.0123456789abcdef.tmp", Kind::file, true},
                    Beside{"AnOlderBuildsTemporary", ".slot.ini.tmp", Kind::file, true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
