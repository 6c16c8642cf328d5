#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/ogg_check/known_good_ogg.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long after a check starts its verdict is waited for, by the first request for it: far longer
// than a real file's check takes on a busy machine, and well within the two seconds that no tick
// may stop for. A check that takes more processor time than a real file's is not waited for.
constexpr milliseconds verdict_wait{1000};
// What all requests together may wait, at most, and how fast that allowance comes back: however
// many files wait for a verdict, no tick waits on them for more than half a second, and the game
// waits on them a tenth of its time at most.
constexpr milliseconds wait_allowance{500};
constexpr double allowance_per_second = 0.1;
// The samples of a sound decoded whole are kept this long after they were last given, so that a
// file registered under several names is decoded once.
constexpr std::chrono::seconds samples_kept{5};
// The check of the known-good file is tiny: a checker that needs longer than this does not work.
constexpr milliseconds known_good_clock_time{10000 * checker_slowdown};

// One check: of one file, for one use.
struct Check {
    SoundUse use = SoundUse::streamed;
    std::shared_ptr<const OpenFile> file;
    Clock::time_point started;
    bool waited_for = false;  // by the first request for its verdict; later ones do not wait
    bool outlasts_a_real_file = false;
    bool ended = false;
    Clock::time_point kept_until;  // decoded whole: when its samples may go
    OggCheckReport report;
    std::shared_ptr<const OpenFile> samples;  // decoded whole, passed
    std::string checker_trouble;              // refused for the checker's sake, not the file's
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

// A checker process, its program and the check it makes; the check of the known-good file has
// none.
struct Running {
    std::shared_ptr<Check> check;
    std::string program;
    std::unique_ptr<OggCheckerProcess> process;
};

// Whether a checker program works, found out with the known-good file when a check fails in a way
// that a broken checker would.
enum class CheckerHealth { unknown, being_tried, works };

std::string no_checker(const std::string& program, const std::string& why)
{
    return "No Ogg file checker (" + program + ": " + why + "): Ogg files stay silent";
}

class OggChecks {
public:
    static OggChecks& instance()
    {
        static OggChecks checks;
        return checks;
    }

    ~OggChecks()
    {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        wake();
        if (thread_.joinable())
            thread_.join();
        ::close(wake_);
    }

    CheckedOgg request(const std::string& path, SoundUse use, bool wait_without_end);
    void start(const std::string& path, SoundUse use);
    void wait_for_all()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        verdicts_.wait(lock, [&] { return unfinished_ == 0; });
    }

private:
    OggChecks() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        // Made before this object, so that they outlive its thread.
        ogg_checker_program();
        known_good_ogg();
    }

    std::shared_ptr<Check> find_or_start(const std::string& path, SoundUse use);
    CheckedOgg answer(const CheckKey& key, const std::shared_ptr<Check>& check);
    void forget(const CheckKey& key, const std::shared_ptr<Check>& check);
    // Passed sounds decoded whole whose samples were kept long enough.
    void let_samples_go();
    void wake() { ::eventfd_write(wake_, 1); }

    // The thread that starts and watches the checkers. The system ends a checker when the thread
    // that started it ends: this one lasts as long as the game.
    void run();
    void start_checkers(std::vector<Running>& running);
    void watch(std::vector<Running>& running);
    void ended(Running& run, std::vector<Running>& running);
    void try_checker(const std::string& program, std::vector<Running>& running);
    void checker_tried(const std::string& program, const OggCheckReport& report);
    void finish(const std::shared_ptr<Check>& check, const OggCheckReport& report,
                std::shared_ptr<const OpenFile> samples, std::string trouble = {});

    std::mutex mutex_;
    std::condition_variable verdicts_;
    // Running, or passed: a streamed file for as long as it stays the same, a sound decoded whole
    // while its samples are kept.
    std::map<CheckKey, std::shared_ptr<Check>> checks_;
    std::map<CheckKey, std::string> refused_;  // and the reason
    std::deque<std::shared_ptr<Check>> queue_;
    int unfinished_ = 0;
    WaitAllowance allowance_;
    bool stopping_ = false;
    int wake_;
    std::thread thread_;

    // Of the thread alone.
    std::map<std::string, std::string> trouble_;  // by checker program: the line that says what is wrong
    std::map<std::string, CheckerHealth> health_;
    std::vector<Running> held_;  // failed checks that wait for the known-good file's verdict on their checker
};

// The check of the file as it is now: the one known, while the path names the same file; else a
// new one, queued. Null when there is no file to read.
std::shared_ptr<Check> OggChecks::find_or_start(const std::string& path, SoundUse use)
{
    const CheckKey key{sound_file_key(path), use};
    const auto identity = identity_of_file(path);
    const auto known = checks_.find(key);
    if (known != checks_.end() && identity && known->second->file->identity() == *identity)
        return known->second;
    auto file = identity ? OpenFile::open(path) : nullptr;
    if (!file)
        return nullptr;
    auto check = std::make_shared<Check>();
    check->use = use;
    check->file = std::move(file);
    check->started = Clock::now();
    checks_[key] = check;
    queue_.push_back(check);
    ++unfinished_;
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    wake();
    return check;
}

CheckedOgg OggChecks::request(const std::string& path, SoundUse use, bool wait_without_end)
{
    const CheckKey key{sound_file_key(path), use};
    std::unique_lock<std::mutex> lock(mutex_);
    let_samples_go();
    if (auto refused = refused_.find(key); refused != refused_.end()) {
        CheckedOgg answer;
        answer.state = CheckedOgg::State::refused;
        answer.reason = refused->second;
        return answer;
    }
    const std::shared_ptr<Check> check = find_or_start(path, use);
    if (!check)
        return {};
    if (wait_without_end) {
        verdicts_.wait(lock, [&] { return check->ended; });
    } else if (!check->ended && !check->waited_for) {
        check->waited_for = true;
        const auto now = Clock::now();
        const auto until = std::min(check->started + verdict_wait, now + allowance_.available(now));
        verdicts_.wait_until(lock, until, [&] { return check->ended || check->outlasts_a_real_file; });
        allowance_.spend(Clock::now() - now);
    }
    return answer(key, check);
}

// What a request is told; a verdict that has come is taken out of the checks.
CheckedOgg OggChecks::answer(const CheckKey& key, const std::shared_ptr<Check>& check)
{
    CheckedOgg answer;
    answer.report = check->report;
    if (!check->ended) {
        answer.state = CheckedOgg::State::checking;
        return answer;
    }
    if (check->report.verdict == OggCheckVerdict::passed) {
        answer.state = CheckedOgg::State::passed;
        answer.file = check->use == SoundUse::streamed ? check->file : check->samples;
        answer.channels = check->report.channels;
        answer.sample_rate = check->report.sample_rate;
        check->kept_until = Clock::now() + samples_kept;
        return answer;
    }
    answer.state = CheckedOgg::State::refused;
    answer.checker_trouble = check->checker_trouble;
    if (check->checker_trouble.empty()) {
        answer.reason = "Ogg file check: " + refusal_reason(check->report);
        refused_[key] = answer.reason;
    }
    forget(key, check);
    return answer;
}

void OggChecks::let_samples_go()
{
    const auto now = Clock::now();
    std::erase_if(checks_, [&](const auto& known) {
        const Check& check = *known.second;
        return check.use == SoundUse::decoded_whole && check.ended &&
               check.report.verdict == OggCheckVerdict::passed && now > check.kept_until;
    });
}

void OggChecks::forget(const CheckKey& key, const std::shared_ptr<Check>& check)
{
    if (auto known = checks_.find(key); known != checks_.end() && known->second == check)
        checks_.erase(known);
}

void OggChecks::start(const std::string& path, SoundUse use)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (refused_.count({sound_file_key(path), use}) == 0)
        find_or_start(path, use);
}

void OggChecks::run()
{
    std::vector<Running> running;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (stopping_)
                break;
        }
        start_checkers(running);
        std::vector<pollfd> woken{{wake_, POLLIN, 0}};
        for (const Running& each : running)
            for (int descriptor : {each.process->message_descriptor(), each.process->end_descriptor()})
                woken.push_back({descriptor, POLLIN, 0});
        ::poll(woken.data(), woken.size(), running.empty() ? -1 : 5);
        eventfd_t ignored;
        ::eventfd_read(wake_, &ignored);
        watch(running);
    }
    // The checkers still running are killed as they go.
}

void OggChecks::start_checkers(std::vector<Running>& running)
{
    // As many at once as the machine has processors, not counting checks that outlast a real
    // file's, which go on at a lower priority: a slow one never holds up the others.
    const auto at_once = static_cast<std::ptrdiff_t>(std::max(2u, std::thread::hardware_concurrency()));
    for (;;) {
        const auto busy = std::count_if(running.begin(), running.end(),
                                        [](const Running& each) { return !each.process->outlasts_a_real_file(); });
        std::shared_ptr<Check> check;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (queue_.empty() || busy >= at_once)
                return;
            check = queue_.front();
            queue_.pop_front();
        }
        const std::string program = ogg_checker_program();
        if (auto trouble = trouble_.find(program); trouble != trouble_.end()) {
            finish(check, {}, nullptr, trouble->second);
            continue;
        }
        auto process = std::make_unique<OggCheckerProcess>(program, *check->file, check->use);
        if (!process->running()) {
            trouble_[program] = no_checker(program, process->report().why_not_started);
            finish(check, {}, nullptr, trouble_[program]);
            continue;
        }
        running.push_back({check, program, std::move(process)});
    }
}

void OggChecks::watch(std::vector<Running>& running)
{
    for (std::size_t i = 0; i < running.size();) {
        running[i].process->watch();
        if (running[i].process->running()) {
            const std::shared_ptr<Check>& check = running[i].check;
            if (check && running[i].process->outlasts_a_real_file() && !check->outlasts_a_real_file) {
                std::lock_guard<std::mutex> guard(mutex_);
                check->outlasts_a_real_file = true;
                verdicts_.notify_all();
            }
            ++i;
            continue;
        }
        Running run = std::move(running[i]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        ended(run, running);
    }
}

// A check that failed as a broken checker would (it crashed, ran out of time or memory) waits for
// the checker to be tried on a file known to be good: then the verdict is the file's, or the
// checker's, which refuses every file.
void OggChecks::ended(Running& run, std::vector<Running>& running)
{
    const OggCheckReport& report = run.process->report();
    if (!run.check) {
        checker_tried(run.program, report);
        return;
    }
    const bool like_a_broken_checker = report.verdict == OggCheckVerdict::failed ||
                                       report.verdict == OggCheckVerdict::out_of_time ||
                                       report.verdict == OggCheckVerdict::out_of_memory;
    CheckerHealth& health = health_[run.program];
    if (!like_a_broken_checker || health == CheckerHealth::works) {
        finish(run.check, report, run.process->samples());
        return;
    }
    held_.push_back(std::move(run));
    if (health == CheckerHealth::unknown)
        try_checker(held_.back().program, running);
}

void OggChecks::try_checker(const std::string& program, std::vector<Running>& running)
{
    health_[program] = CheckerHealth::being_tried;
    const std::string& bytes = known_good_ogg();
    const int descriptor = ::memfd_create("ogg-known-good", MFD_CLOEXEC);
    const bool written =
        descriptor >= 0 && ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const OpenFile file(descriptor);  // its size read once it is written
    if (!written) {
        // Without a way to try it, the checker is taken at its word.
        OggCheckReport works;
        works.verdict = OggCheckVerdict::passed;
        checker_tried(program, works);
        return;
    }
    OggCheckLimits limits;
    limits.clock_time = known_good_clock_time;
    auto process = std::make_unique<OggCheckerProcess>(program, file, SoundUse::decoded_whole, limits);
    if (!process->running()) {
        checker_tried(program, process->report());
        return;
    }
    running.push_back({nullptr, program, std::move(process)});
}

// The known-good file's verdict: the held checks get theirs.
void OggChecks::checker_tried(const std::string& program, const OggCheckReport& report)
{
    health_[program] = report.verdict == OggCheckVerdict::passed ? CheckerHealth::works : CheckerHealth::unknown;
    if (report.verdict == OggCheckVerdict::not_started)
        trouble_[program] = no_checker(program, report.why_not_started);
    else if (report.verdict != OggCheckVerdict::passed)
        trouble_[program] = "The Ogg file checker " + program + " fails on a file known to be good (" +
                            refusal_reason(report) + "): Ogg files stay silent";
    std::vector<Running> held;
    held.swap(held_);
    for (Running& each : held) {
        if (each.program != program) {
            held_.push_back(std::move(each));
            continue;
        }
        const auto trouble = trouble_.find(program);
        finish(each.check, each.process->report(), nullptr, trouble != trouble_.end() ? trouble->second : "");
    }
}

void OggChecks::finish(const std::shared_ptr<Check>& check, const OggCheckReport& report,
                       std::shared_ptr<const OpenFile> samples, std::string trouble)
{
    std::lock_guard<std::mutex> guard(mutex_);
    check->report = report;
    check->samples = std::move(samples);
    check->checker_trouble = std::move(trouble);
    check->ended = true;
    check->kept_until = Clock::now() + samples_kept;
    --unfinished_;
    verdicts_.notify_all();
}

// libvorbis must be reached through the program's own functions, so that headers are checked as
// vorbisfile reads them.
CheckedOgg libvorbis_trouble()
{
    CheckedOgg refused;
    refused.state = CheckedOgg::State::refused;
    refused.checker_trouble = "libvorbis is not reached through the program's own functions: Ogg files stay silent";
    return refused;
}

}  // namespace

CheckedOgg checked_ogg_file(const std::string& path, SoundUse use)
{
    if (!libvorbis_reached_through_program())
        return libvorbis_trouble();
    return OggChecks::instance().request(path, use, false);
}

CheckedOgg checked_ogg_file_awaited(const std::string& path, SoundUse use)
{
    if (!libvorbis_reached_through_program())
        return libvorbis_trouble();
    return OggChecks::instance().request(path, use, true);
}

void start_ogg_check(const std::string& path, SoundUse use)
{
    if (libvorbis_reached_through_program())
        OggChecks::instance().start(path, use);
}

void wait_for_ogg_checks()
{
    OggChecks::instance().wait_for_all();
}

}  // namespace TarnokAudio
