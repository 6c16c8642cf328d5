// The thread that starts the Ogg file checkers, several at once, and watches them (ogg_checks.h):
// it tries each checker program on the file known to be good before that checks any file, and
// gives each check's outcome to its file, as a verdict or as a check to be made again.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "engine/audio/ogg_check/known_good_ogg.h"
#include "engine/audio/ogg_check/ogg_check_lines.h"
#include "engine/audio/ogg_check/ogg_checks.h"

namespace TarnokAudio::ogg_checks {

// A checker process, its program, and the check it makes; the check of the known-good file has
// none.
struct Running {
    std::shared_ptr<Check> check;
    std::string program;
    std::unique_ptr<OggCheckerProcess> process;
};

namespace {

// The checker on the file known to be good; none when there is no way to try it.
std::unique_ptr<OggCheckerProcess> known_good_check(const std::string& program)
{
    const std::string& bytes = known_good_ogg();
    const int descriptor = ::memfd_create("ogg-known-good", MFD_CLOEXEC);
    const bool written =
        descriptor >= 0 && ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const OpenFile file(descriptor);  // its size read once it is written
    if (!written)
        return nullptr;
    return std::make_unique<OggCheckerProcess>(program, file, SoundUse::decoded_whole);
}

}  // namespace

void OggChecks::run()
{
    std::vector<Running> running;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (stopping_)
                break;
        }
        const int next_due = start_checkers(running);
        std::vector<pollfd> woken{{wake_, POLLIN, 0}};
        for (const Running& each : running)
            for (int descriptor : {each.process->message_descriptor(), each.process->end_descriptor()})
                woken.push_back({descriptor, POLLIN, 0});
        ::poll(woken.data(), woken.size(), running.empty() ? next_due : 5);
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
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        opening_.notify_all();
        opening_.wait(lock, [&] { return !seeking_; });
    }
    wake();
    if (thread_.joinable())
        thread_.join();
}

int OggChecks::start_checkers(std::vector<Running>& running)
{
    // As many at once as the machine has processors, not counting checks that outlast a real
    // file's, which go on at a lower priority: a slow one never holds up the others.
    const auto at_once = static_cast<std::ptrdiff_t>(std::max(2u, std::thread::hardware_concurrency()));
    for (;;) {
        std::shared_ptr<Check> check;
        std::string program;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            const auto now = Clock::now();
            const auto due = std::find_if(queue_.begin(), queue_.end(), [&](const auto& each) { return each->not_before <= now; });
            if (due == queue_.end()) {
                const auto next = std::min_element(queue_.begin(), queue_.end(), [](const auto& a, const auto& b) {
                    return a->not_before < b->not_before;
                });
                return next == queue_.end() ? -1 : static_cast<int>(std::chrono::ceil<milliseconds>((*next)->not_before - now).count());
            }
            program = (*due)->program;
            Checker& checker = checkers_[program];
            if (checker.state == Checker::State::being_tried)
                return -1;
            if (checker.state == Checker::State::untried) {
                checker.state = Checker::State::being_tried;
            } else {
                const auto busy = std::count_if(running.begin(), running.end(), [](const Running& each) {
                    return each.check && !each.process->outlasts_a_real_file();
                });
                if (checker.state == Checker::State::works && busy >= at_once)
                    return -1;
                check = *due;
                queue_.erase(due);
                if (checker.state == Checker::State::broken) {
                    check_again(*check);
                    continue;
                }
                check->stage = Check::Stage::running;
            }
        }
        auto process = check ? std::make_unique<OggCheckerProcess>(program, *check->file, check->use)
                             : known_good_check(program);
        if (!process) {
            // Without a way to try it, the checker is taken at its word.
            OggCheckReport works;
            works.verdict = OggCheckVerdict::passed;
            ended(nullptr, program, works, nullptr);
        } else if (!process->running()) {
            ended(check, program, process->report(), nullptr);
        } else {
            running.push_back({check, program, std::move(process)});
        }
    }
}

void OggChecks::watch(std::vector<Running>& running)
{
    for (std::size_t i = 0; i < running.size();) {
        Running& run = running[i];
        run.process->watch();
        if (run.process->running()) {
            if (run.check && run.process->outlasts_a_real_file()) {
                std::lock_guard<std::mutex> guard(mutex_);
                if (!run.check->outlasts_a_real_file) {
                    run.check->outlasts_a_real_file = true;
                    verdicts_.notify_all();
                }
            }
            ++i;
            continue;
        }
        ended(run.check, run.program, run.process->report(), run.process->samples());
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Checks run only on a checker that passed the file known to be good: what they find is the file's
// verdict, unless the checker's own trouble (it could not be started, was ended from outside, or
// does not answer) leaves the file to be checked again when it is next asked for.
void OggChecks::ended(const std::shared_ptr<Check>& check, const std::string& program, const OggCheckReport& report,
                      std::shared_ptr<const OpenFile> samples)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!check) {
        checker_tried(checkers_[program], program, report);
        return;
    }
    check->report = report;
    check->samples = std::move(samples);
    // A program that passed the file known to be good and cannot be started for this one (removed
    // meanwhile, say) says nothing of the file either.
    if (report.verdict == OggCheckVerdict::not_started || is_checkers_own_trouble(report.verdict)) {
        arrived_.push_back({"", "", checker_trouble_line(program, report)});
        check_again(*check);
    } else {
        judge(*check);
    }
}

// What the file known to be good showed of the checker. Unless it works, the checks that wait for
// it are left to be checked again: after its own trouble, when they are next asked for (so that a
// checker killed at every try is tried at the pace of the requests); once it is broken, never.
void OggChecks::checker_tried(Checker& checker, const std::string& program, const OggCheckReport& report)
{
    if (is_checkers_own_trouble(report.verdict)) {
        checker.state = Checker::State::untried;
        arrived_.push_back({"", "", checker_trouble_line(program, report)});
    } else if (report.verdict == OggCheckVerdict::passed) {
        checker.state = Checker::State::works;
        return;
    } else {
        checker.state = Checker::State::broken;
        checker.broken_line = broken_checker_line(program, report);
        arrived_.push_back({"", "", checker.broken_line});
    }
    std::erase_if(queue_, [&](const std::shared_ptr<Check>& check) {
        if (check->program != program)
            return false;
        check_again(*check);
        return true;
    });
}

void OggChecks::judge(Check& check)
{
    check.stage = Check::Stage::judged;
    check.given = requests_;
    --unfinished_;
    if (check.refused()) {
        check.file.reset();
        check.samples.reset();
        if (check.asked)
            arrived_.push_back({check.path, refusal_reason(check.report), ""});
    }
    verdicts_.notify_all();
}

void OggChecks::check_again(Check& check)
{
    check.stage = Check::Stage::again;
    check.ended = Clock::now();
    check.samples.reset();
    --unfinished_;
    // No working checker: a sound that waits for the file is told so when it comes.
    if (const std::string& line = checkers_[check.program].broken_line; check.asked && !line.empty())
        arrived_.push_back({check.path, "", line});
    verdicts_.notify_all();
}

}  // namespace TarnokAudio::ogg_checks
