#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/ogg_check/known_good_ogg.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/ogg_decoder.h"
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
// The samples of the sounds decoded whole that passed are kept while their file stays the same, so
// that a file registered under several names is decoded once: this much of them in all, those
// given longest ago let go first.
constexpr std::uint64_t samples_kept_bytes = std::uint64_t(64) << 20;
// Opening a streamed file reads the headers of all its links, unpacks and checks their setups, and
// looks for its last page from the end: a millisecond or two for a file that an encoder writes (one
// link, or a few, setups of some thousands of codebook entries, a few hundred kilobytes read), most
// of a second for one at the page walk's bounds (many links of huge setups) or one whose pages end
// long before the file. The checker opens the file as the game will and says what the opening
// read: a file past one of these, as much work on any machine, is opened off the tick.
constexpr long long codebook_entries_opened_on_the_tick = 1LL << 20;
constexpr std::uint64_t bytes_read_opening_on_the_tick = std::uint64_t(16) << 20;
// The checks of the known-good file that a checker gets, when something from outside ended the
// first.
constexpr int trials_of_a_checker = 2;

bool opened_off_the_tick(const OggCheckReport& report)
{
    return report.work.codebook_entries > codebook_entries_opened_on_the_tick ||
           report.opening_bytes > bytes_read_opening_on_the_tick;
}

// One check: of one file, for one use.
struct Check {
    SoundUse use = SoundUse::streamed;
    std::string path;  // as the game asked for it first, for the lines that name the file
    std::shared_ptr<const OpenFile> file;
    Clock::time_point started;
    bool waited_for = false;  // by the first request for its verdict; later ones do not wait
    bool outlasts_a_real_file = false;
    bool asked = false;          // by a sound of the game: its refusal is named when it comes
    bool awaited = false;        // by a request that waits however long it takes: nothing ticks meanwhile
    bool checked_again = false;  // after the checker's own trouble
    bool ended = false;
    OggCheckReport report;
    std::shared_ptr<const OpenFile> samples;  // decoded whole, passed
    std::uint64_t given = 0;                  // its samples, last: the count of requests then
    std::string checker_trouble;              // refused for the checker's sake, not the file's
    // Streamed, passed, and opened off the tick: whether a decoder is being opened, and those opened
    // and not taken yet.
    bool opening = false;
    std::vector<std::unique_ptr<SoundDecoder>> opened;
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

// What is known of a checker program, found out with the known-good file when a check fails in a
// way that a broken checker would, or is ended from outside.
struct CheckerState {
    bool works = false;  // it passed the known-good file
    bool being_tried = false;
    int trials = 0;          // of the known-good file, since the last check that needed one
    std::string trouble;     // the line that says what is wrong with it, once known
};

std::string no_checker(const std::string& program, const std::string& why)
{
    return "No Ogg file checker (" + program + ": " + why + "): Ogg files stay silent";
}

// Made once and never destroyed, so that its threads may run on while the program ends: the
// checkers are killed as the program ends, and nothing waits for them.
class OggChecks {
public:
    static OggChecks& instance()
    {
        static OggChecks& checks = *new OggChecks;
        return checks;
    }

    CheckedOgg request(const std::string& path, SoundUse use, bool wait_without_end);
    void start(const std::string& path, SoundUse use, bool asked);
    void wait_for(const std::vector<std::shared_ptr<Check>>& checks);
    std::vector<std::shared_ptr<Check>> start_all(const std::vector<std::pair<std::string, SoundUse>>& files);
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

private:
    OggChecks() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        // Made before the handler below is registered, so that they outlive the watching.
        ogg_checker_program();
        known_good_ogg();
        std::atexit([] { instance().stop_watching(); });
    }

    std::shared_ptr<Check> find_or_start(const std::string& path, SoundUse use);
    CheckedOgg answer(const CheckKey& key, const std::shared_ptr<Check>& check);
    void forget(const CheckKey& key, const std::shared_ptr<Check>& check);
    // Lets go of the samples given longest ago past their bound, and of the checks of files that
    // are gone or changed.
    void let_go();
    void wake() { ::eventfd_write(wake_, 1); }

    // The thread that starts and watches the checkers. The system ends a checker when the thread
    // that started it ends: this one lasts as long as the game, and ends with it.
    void run();
    void stop_watching();
    void start_checkers(std::vector<Running>& running);
    void watch(std::vector<Running>& running);
    void ended(Running& run, std::vector<Running>& running);
    void hold(Running run, std::vector<Running>& running);
    void try_checker(const std::string& program, std::vector<Running>& running);
    void checker_tried(const std::string& program, const OggCheckReport& report, std::vector<Running>& running);
    void finish(const std::shared_ptr<Check>& check, const OggCheckReport& report,
                std::shared_ptr<const OpenFile> samples, std::string trouble = {});
    // Refused, for the file's sake or the checker's, and asked for by the game: named when it comes.
    void name_refusal(const Check& check);

    // The thread that opens, one after another, the files that are opened off the tick.
    void open_files();
    void open_next(const std::shared_ptr<Check>& check);

    std::mutex mutex_;
    std::condition_variable verdicts_;
    // Running, or passed: while the path names the same file (a sound decoded whole: while its
    // samples are kept).
    std::map<CheckKey, std::shared_ptr<Check>> checks_;
    std::map<CheckKey, std::string> refused_;  // and the reason
    std::deque<std::shared_ptr<Check>> queue_;
    int unfinished_ = 0;  // checks without a verdict, and files being opened off the tick
    WaitAllowance allowance_;
    std::uint64_t requests_ = 0;
    std::size_t checks_after_last_let_go_ = 0;
    std::vector<ArrivedOggRefusal> arrived_;
    bool stopping_ = false;
    int wake_;
    std::thread thread_;
    std::deque<std::shared_ptr<Check>> to_open_;
    std::condition_variable opening_;
    std::thread opener_;

    // Of the watching thread alone.
    std::map<std::string, CheckerState> checkers_;  // by program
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
    check->path = path;
    check->file = std::move(file);
    check->started = Clock::now();
    checks_[key] = check;
    queue_.push_back(check);
    ++unfinished_;
    if (!thread_.joinable() && !stopping_) {
        thread_ = std::thread([this] { run(); });
        // Named as the system lists it (top, a debugger, /proc).
        ::pthread_setname_np(thread_.native_handle(), "ogg checks");
    }
    wake();
    return check;
}

CheckedOgg OggChecks::request(const std::string& path, SoundUse use, bool wait_without_end)
{
    const CheckKey key{sound_file_key(path), use};
    std::unique_lock<std::mutex> lock(mutex_);
    ++requests_;
    let_go();
    if (auto refused = refused_.find(key); refused != refused_.end()) {
        CheckedOgg answer;
        answer.state = CheckedOgg::State::refused;
        answer.reason = refused->second;
        return answer;
    }
    const std::shared_ptr<Check> check = find_or_start(path, use);
    if (!check)
        return {};
    if (!wait_without_end && !check->asked) {
        check->asked = true;
        check->path = path;
    }
    if (wait_without_end) {
        check->awaited = true;
        verdicts_.wait(lock, [&] { return check->ended; });
        // And for the opening of a file opened off the tick.
        for (;;) {
            CheckedOgg answered = answer(key, check);
            if (answered.state != CheckedOgg::State::checking)
                return answered;
            verdicts_.wait(lock, [&] { return !check->opened.empty(); });
        }
    }
    if (!check->ended && !check->waited_for) {
        check->waited_for = true;
        const auto now = Clock::now();
        const auto until = std::min(check->started + verdict_wait, now + allowance_.available(now));
        verdicts_.wait_until(lock, until, [&] { return check->ended || check->outlasts_a_real_file; });
        allowance_.spend(Clock::now() - now);
    }
    return answer(key, check);
}

// What a request is told; a refusal that has come is taken out of the checks.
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
        check->given = requests_;
        if (check->use == SoundUse::streamed && opened_off_the_tick(check->report)) {
            if (check->opened.empty()) {
                if (!check->opening)
                    open_next(check);
                answer.state = CheckedOgg::State::checking;
                return answer;
            }
            answer.opened = std::move(check->opened.back());
            check->opened.pop_back();
        }
        return answer;
    }
    answer.state = CheckedOgg::State::refused;
    answer.checker_trouble = check->checker_trouble;
    if (check->checker_trouble.empty()) {
        answer.reason = refusal_reason(check->report);
        refused_[key] = answer.reason;
    }
    forget(key, check);
    return answer;
}

void OggChecks::let_go()
{
    std::uint64_t kept = 0;
    std::vector<std::map<CheckKey, std::shared_ptr<Check>>::iterator> samples;
    for (auto known = checks_.begin(); known != checks_.end(); ++known)
        if (known->second->samples)
            samples.push_back(known);
    std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a->second->given > b->second->given; });
    for (const auto& known : samples) {
        kept += known->second->samples->size();
        if (kept > samples_kept_bytes && known != samples.front())
            checks_.erase(known);
    }
    // A file gone or written anew is checked anew, when it is asked for again: the check of the old
    // file may go, and the descriptor it holds with it. Looked at as the checks grow, so that it
    // costs a few looks at each file in all.
    if (checks_.size() < std::max<std::size_t>(64, 2 * checks_after_last_let_go_))
        return;
    std::erase_if(checks_, [](const auto& known) {
        const Check& check = *known.second;
        const auto identity = identity_of_file(known.first.first);
        return check.ended && (!identity || *identity != check.file->identity());
    });
    checks_after_last_let_go_ = checks_.size();
}

void OggChecks::forget(const CheckKey& key, const std::shared_ptr<Check>& check)
{
    if (auto known = checks_.find(key); known != checks_.end() && known->second == check)
        checks_.erase(known);
}

void OggChecks::start(const std::string& path, SoundUse use, bool asked)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (refused_.count({sound_file_key(path), use}) != 0)
        return;
    const auto check = find_or_start(path, use);
    if (check && asked && !check->asked) {
        check->asked = true;
        check->path = path;
    }
}

std::vector<std::shared_ptr<Check>> OggChecks::start_all(const std::vector<std::pair<std::string, SoundUse>>& files)
{
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::shared_ptr<Check>> started;
    for (const auto& [path, use] : files)
        if (refused_.count({sound_file_key(path), use}) == 0)
            if (auto check = find_or_start(path, use)) {
                check->awaited = true;
                started.push_back(std::move(check));
            }
    return started;
}

void OggChecks::wait_for(const std::vector<std::shared_ptr<Check>>& checks)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (const auto& check : checks)
        verdicts_.wait(lock, [&] { return check->ended; });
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
    // The game ends: its checkers with it, without waiting for them.
    for (Running& each : running)
        each.process->abandon();
}

// As the program ends, before what the thread uses is destroyed.
void OggChecks::stop_watching()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable())
        thread_.join();
}

void OggChecks::start_checkers(std::vector<Running>& running)
{
    // As many at once as the machine has processors, not counting checks that outlast a real
    // file's, which go on at a lower priority: a slow one never holds up the others.
    const auto at_once = static_cast<std::ptrdiff_t>(std::max(2u, std::thread::hardware_concurrency()));
    for (;;) {
        const auto busy = std::count_if(running.begin(), running.end(), [](const Running& each) {
            return each.check && !each.process->outlasts_a_real_file();
        });
        std::shared_ptr<Check> check;
        OggCheckLimits limits;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (queue_.empty() || busy >= at_once)
                return;
            check = queue_.front();
            queue_.pop_front();
            limits.yields = !check->awaited;
        }
        const std::string program = ogg_checker_program();
        CheckerState& checker = checkers_[program];
        if (!checker.trouble.empty()) {
            finish(check, {}, nullptr, checker.trouble);
            continue;
        }
        auto process = std::make_unique<OggCheckerProcess>(program, *check->file, check->use, limits);
        if (!process->running()) {
            checker.trouble = no_checker(program, process->report().why_not_started);
            finish(check, {}, nullptr, checker.trouble);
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
// the checker to be tried on a file known to be good, unless the checker passed it before: then
// the verdict is the file's, or the checker's, which refuses every file. A check that the
// checker's own trouble ended (it was killed from outside, or stopped answering) is made once
// more, if the checker still passes the known-good file: only the second verdict is the file's.
void OggChecks::ended(Running& run, std::vector<Running>& running)
{
    const OggCheckReport& report = run.process->report();
    if (!run.check) {
        checker_tried(run.program, report, running);
        return;
    }
    const bool like_a_broken_checker = report.verdict == OggCheckVerdict::failed ||
                                       report.verdict == OggCheckVerdict::out_of_time ||
                                       report.verdict == OggCheckVerdict::out_of_memory;
    const CheckerState& checker = checkers_[run.program];
    const bool checkers_own = is_checkers_own_trouble(report.verdict) && !run.check->checked_again;
    if (!checker.trouble.empty())
        finish(run.check, report, nullptr, checker.trouble);
    else if (checkers_own || (like_a_broken_checker && !checker.works))
        hold(std::move(run), running);
    else
        finish(run.check, report, run.process->samples());
}

void OggChecks::hold(Running run, std::vector<Running>& running)
{
    const std::string program = run.program;
    held_.push_back(std::move(run));
    if (!checkers_[program].being_tried)
        try_checker(program, running);
}

void OggChecks::try_checker(const std::string& program, std::vector<Running>& running)
{
    CheckerState& checker = checkers_[program];
    checker.being_tried = true;
    ++checker.trials;
    const std::string& bytes = known_good_ogg();
    const int descriptor = ::memfd_create("ogg-known-good", MFD_CLOEXEC);
    const bool written =
        descriptor >= 0 && ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const OpenFile file(descriptor);  // its size read once it is written
    if (!written) {
        // Without a way to try it, the checker is taken at its word.
        OggCheckReport works;
        works.verdict = OggCheckVerdict::passed;
        checker_tried(program, works, running);
        return;
    }
    auto process = std::make_unique<OggCheckerProcess>(program, file, SoundUse::decoded_whole);
    if (!process->running()) {
        checker_tried(program, process->report(), running);
        return;
    }
    running.push_back({nullptr, program, std::move(process)});
}

// The known-good file's verdict: the held checks get theirs, or are made again.
void OggChecks::checker_tried(const std::string& program, const OggCheckReport& report, std::vector<Running>& running)
{
    CheckerState& checker = checkers_[program];
    if (report.verdict == OggCheckVerdict::killed && checker.trials < trials_of_a_checker) {
        try_checker(program, running);
        return;
    }
    checker.being_tried = false;
    checker.trials = 0;
    checker.works = report.verdict == OggCheckVerdict::passed;
    if (report.verdict == OggCheckVerdict::not_started)
        checker.trouble = no_checker(program, report.why_not_started);
    else if (report.verdict == OggCheckVerdict::no_answer)
        checker.trouble = "The Ogg file checker " + program + " " + report.how_it_ended +
                          " on a file known to be good: Ogg files stay silent";
    else if (!checker.works)
        checker.trouble = "The Ogg file checker " + program + " fails on a file known to be good (" +
                          refusal_reason(report) + "): Ogg files stay silent";
    std::vector<Running> held;
    held.swap(held_);
    for (Running& each : held) {
        if (each.program != program) {
            held_.push_back(std::move(each));
            continue;
        }
        const OggCheckReport& verdict = each.process->report();
        if (!checker.works) {
            finish(each.check, verdict, nullptr, checker.trouble);
        } else if (is_checkers_own_trouble(verdict.verdict) && !each.check->checked_again) {
            std::lock_guard<std::mutex> guard(mutex_);
            each.check->checked_again = true;
            queue_.push_front(each.check);
        } else {
            finish(each.check, verdict, each.process->samples());
        }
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
    check->given = requests_;
    --unfinished_;
    if (report.verdict != OggCheckVerdict::passed && check->asked)
        name_refusal(*check);
    verdicts_.notify_all();
}

void OggChecks::name_refusal(const Check& check)
{
    arrived_.push_back({check.path, check.checker_trouble.empty() ? refusal_reason(check.report) : "",
                        check.checker_trouble});
}

// A decoder for the next request of the file, opened on the opening thread; the mutex is held.
void OggChecks::open_next(const std::shared_ptr<Check>& check)
{
    check->opening = true;
    ++unfinished_;
    to_open_.push_back(check);
    if (!opener_.joinable())
        opener_ = std::thread([this] { open_files(); });
    opening_.notify_one();
}

void OggChecks::open_files()
{
    for (;;) {
        std::shared_ptr<Check> check;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            opening_.wait(lock, [&] { return !to_open_.empty(); });
            check = to_open_.front();
            to_open_.pop_front();
        }
        auto decoder = std::make_unique<OggDecoder>(check->file, check->path);
        // Its first link made ready to decode, as a stream's start will want it.
        if (decoder->is_valid())
            decoder->seek(0.0);
        std::lock_guard<std::mutex> guard(mutex_);
        check->opened.push_back(std::move(decoder));
        check->opening = false;
        --unfinished_;
        verdicts_.notify_all();
    }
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
        OggChecks::instance().start(path, use, true);
}

void await_ogg_verdicts(const std::vector<std::pair<std::string, SoundUse>>& files)
{
    if (!libvorbis_reached_through_program())
        return;
    OggChecks& checks = OggChecks::instance();
    checks.wait_for(checks.start_all(files));
}

void wait_for_ogg_checks()
{
    OggChecks::instance().wait_for_all();
}

std::vector<ArrivedOggRefusal> take_arrived_ogg_refusals()
{
    return OggChecks::instance().take_arrived();
}

}  // namespace TarnokAudio
