// The game's own program running in a world folder, as a player starts it: its standard output
// read as it comes, its window closed as a window manager's close button closes it, its end
// awaited. Nothing here reads the clock: a test of the program bounds the processor time of its
// threads, or the order of what it does.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class GameProcess {
public:
    // Starts the program in the folder, with the environment of the test as it is now.
    explicit GameProcess(const std::filesystem::path& folder);
    // Kills and reaps it, if it still runs.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // What it printed so far.
    const std::string& output();
    // Reads its output until the text has come; false when its output ended first.
    bool wait_for_output(const std::string& text);
    // The processor time its main thread, which runs the ticks, has taken so far.
    double main_thread_processor_seconds() const;
    // Its checkers running now (those that read the file, when one is given): their process ids.
    std::vector<pid_t> checkers(const std::filesystem::path& reading = {}) const;
    // Looks every few milliseconds until as many of those run; fewer when the program ended first.
    std::vector<pid_t> wait_for_checkers(std::size_t count, const std::filesystem::path& reading = {});

    // Closes its window, as a window manager's close button does; false when it has no window.
    bool close_window();
    // Sends it the signal.
    void signal(int number);
    // Waits until it has ended, reading its output meanwhile, and reaps it.
    void wait_until_ended();
    // Once it has ended: how, as waitpid tells it.
    int status() const { return status_; }

private:
    void read_output(int wait_ms);

    pid_t pid_ = -1;
    int status_ = 0;
    int output_ = -1;
    std::string read_;
};

// The Ogg checkers that the process started and that run now (those that read the file, when one
// is given): their process ids.
std::vector<pid_t> checkers_of(pid_t process, const std::filesystem::path& reading = {});

// What the system lists of a thread of a process: its id, name and priority (its nice value).
struct ThreadListed {
    pid_t id = 0;
    std::string name;
    int nice = 0;
};
// The threads of the process, as the system lists them now.
std::vector<ThreadListed> threads_of(pid_t process);

// While it lives, this process adopts the processes that its children leave running as they end
// (it is their child subreaper): once a game has ended, its checkers are the test's to reap.
class AdoptingOrphans {
public:
    AdoptingOrphans();
    ~AdoptingOrphans();
    AdoptingOrphans(const AdoptingOrphans&) = delete;
    AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;
};

// Waits until a child of this process, adopted or its own, has ended, and reaps it: how it ended, as
// waitpid tells it; nothing when it is no child of this process (its parent reaped it first).
std::optional<int> reaped_status(pid_t process);

// Whether a checker, reaped as reaped_status tells it, ended with its game: killed, as the game's end
// and the death signal that the checker asks for both kill it, or ended by itself with the status
// that says its game was gone, as it does when the game ended before the checker could ask for that
// signal (a checker just started, on a busy machine).
bool ended_with_its_game(int status);
