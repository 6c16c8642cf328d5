// The game's own program running in a world folder, as a player starts it: its standard output
// read as it comes, its window closed as a window manager's close button closes it, its end
// awaited. For tests that time the program against a twin started at the same moment, so that
// the load of the machine weighs on both alike.
#pragma once

#include <sys/types.h>

#include <chrono>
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
    // Reads its output until the text has come, at most for the seconds given: the seconds from
    // its start until then.
    std::optional<double> seconds_until(const std::string& text, double at_most_seconds);
    // Its checkers running now (those that read the file, when one is given): their process ids.
    std::vector<pid_t> checkers(const std::filesystem::path& reading = {}) const;

    // Closes its window, as a window manager's close button does; false when it has no window.
    bool close_window();
    // Sends it the signal.
    void signal(int number);
    // Waits until it has ended: the seconds from the call.
    double seconds_until_ended();
    // Of those seconds, the time its main thread waited for a processor (on a busy machine).
    double seconds_waited_while_ending() const { return waited_while_ending_; }
    // Once it has ended: how, as waitpid tells it.
    int status() const { return status_; }

private:
    void read_output(int wait_ms);

    pid_t pid_ = -1;
    int status_ = 0;
    double waited_while_ending_ = 0;
    int output_ = -1;
    std::string read_;
    std::chrono::steady_clock::time_point started_;
};

// Gone, or dead and only waiting to be reaped.
bool process_ended(pid_t process);
