// What the Ogg file checks share (checked_ogg_files.h): each file's check and what came of it, and
// what is known of each checker program, under one lock, between the game's requests
// (checked_ogg_files.cpp), the thread that starts and watches the checkers (ogg_check_watch.cpp)
// and the thread that opens files off the tick.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_check/ogg_check_process.h"

namespace TarnokAudio::ogg_checks {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What all requests together may wait, at most, and how fast that allowance comes back: however
// many files wait for a verdict, no tick waits on them for more than half a second, and the game
// waits on them a tenth of its time at most.
constexpr milliseconds wait_allowance{500};
constexpr double allowance_per_second = 0.1;

// The check of one file, for one use, and what came of it.
struct Check {
    enum class Stage {
        waiting,  // for the watching thread to start it, no sooner than `not_before`
        running,
        judged,   // by a working checker: the file's verdict
        again,    // ended without a verdict: the file is checked again when it is next asked for
    };
    Stage stage = Stage::waiting;
    SoundUse use = SoundUse::streamed;
    std::string path;  // as the game asked for it first, for the lines that name the file
    std::shared_ptr<const OpenFile> file;
    std::string program;  // the checker program when it was asked for
    Clock::time_point started, not_before, ended;
    bool waited_for = false;  // by the first request for its verdict; later ones do not wait
    bool outlasts_a_real_file = false;
    bool asked = false;  // by a sound of the game: a refusal is named when it comes
    OggCheckReport report;
    std::shared_ptr<const OpenFile> samples;  // decoded whole, passed
    std::uint64_t given = 0;                  // its samples, last: the count of requests then
    // Streamed, passed, and opened off the tick: whether a decoder is being opened, and those opened
    // and not taken yet.
    bool opening = false;
    std::vector<std::unique_ptr<SoundDecoder>> opened;
    std::uint64_t last_opened = 0;  // the count of requests when the last opening ended

    bool over() const { return stage == Stage::judged || stage == Stage::again; }
    // For the rest of the run, without reading the file again.
    bool refused() const { return stage == Stage::judged && report.verdict != OggCheckVerdict::passed; }
};

using CheckKey = std::pair<std::string, SoundUse>;  // sound_file_key, use

// What requests may still wait for verdicts.
class WaitAllowance {
public:
    Clock::duration available(Clock::time_point now)
    {
        const auto refilled = std::chrono::duration_cast<Clock::duration>((now - last_) * allowance_per_second);
        stored_ = std::min<Clock::duration>(wait_allowance, stored_ + refilled);
        last_ = now;
        return stored_;
    }
    void spend(Clock::duration waited) { stored_ = std::max<Clock::duration>(stored_ - waited, Clock::duration(0)); }

private:
    Clock::duration stored_ = wait_allowance;
    Clock::time_point last_ = Clock::now();
};

// A checker program, as the file known to be good shows it: only a checker that passed it checks
// files. One that cannot be started or fails there is broken for the run.
struct Checker {
    enum class State { untried, being_tried, works, broken };
    State state = State::untried;
    std::string broken_line;
};

struct Running;

// Made once and never destroyed, so that its threads may run on while the program ends: the
// checkers are killed as the program ends, and nothing waits for them.
class OggChecks {
public:
    static OggChecks& instance();

    CheckedOgg request(const std::string& path, SoundUse use, bool awaited);
    void start(const std::string& path, SoundUse use);
    void await(const std::vector<std::pair<std::string, SoundUse>>& files);
    void wait_for_all()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        verdicts_.wait(lock, [&] { return unfinished_ == 0; });
    }
    std::vector<ArrivedOggRefusal> take_arrived()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return std::exchange(arrived_, {});
    }
    // The requests' waits (checked_ogg_files.h), without the checkers'.
    OggCheckWaits waits()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return waits_;
    }

private:
    OggChecks();

    // Of the requests (checked_ogg_files.cpp); they hold the mutex.
    std::shared_ptr<Check> find_or_start(const std::string& path, SoundUse use);
    std::shared_ptr<Check> judged(std::unique_lock<std::mutex>& lock, const std::string& path, SoundUse use);
    // The answer to the request of that number; 0 for an awaited request, which is not the game's.
    CheckedOgg answer(const std::shared_ptr<Check>& check, std::uint64_t game_request);
    CheckedOgg unchecked();
    const std::string& broken_line() { return checkers_[ogg_checker_program()].broken_line; }
    // Lets go of the samples given longest ago past their bound, and of the checks of files that
    // are gone or changed.
    void let_go();
    void wake();

    // The thread that starts and watches the checkers (ogg_check_watch.cpp). The system ends a
    // checker when the thread that started it ends: this one lasts as long as the game, and ends
    // with it.
    void run();
    void stop_watching();
    // Starts the checks that are due; the milliseconds until the next one is, or -1.
    int start_checkers(std::vector<Running>& running);
    void watch(std::vector<Running>& running);
    // The outcome of a checker process, taken under the mutex; the three below are called with it
    // held.
    void ended(const std::shared_ptr<Check>& check, const std::string& program, const OggCheckReport& report,
               std::shared_ptr<const OpenFile> samples);
    void checker_tried(Checker& checker, const std::string& program, const OggCheckReport& report);
    void judge(Check& check);
    void check_again(Check& check);

    // The thread that opens, one after another, the files that are opened off the tick.
    void open_next(const std::shared_ptr<Check>& check);
    void open_files();

    std::mutex mutex_;
    std::condition_variable verdicts_;
    // The last check of each file: while it runs or waits, for the rest of the run once refused, and
    // while the path names the same file once passed (a sound decoded whole: while its samples are
    // kept) or left without a verdict.
    std::map<CheckKey, std::shared_ptr<Check>> checks_;
    std::deque<std::shared_ptr<Check>> queue_;
    std::map<std::string, Checker> checkers_;  // by program
    int unfinished_ = 0;  // checks waiting or running, and files being opened off the tick
    WaitAllowance allowance_;
    std::uint64_t requests_ = 0;
    OggCheckWaits waits_;
    std::size_t checks_after_last_let_go_ = 0;
    std::vector<ArrivedOggRefusal> arrived_;
    bool stopping_ = false;
    int wake_;
    std::thread thread_;
    std::deque<std::shared_ptr<Check>> to_open_;
    std::condition_variable opening_;
    bool opener_started_ = false;
    bool seeking_ = false;
};

}  // namespace TarnokAudio::ogg_checks
