#include "engine/audio/ogg_check/checked_ogg_files.h"

#include <pthread.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/libvorbis_calls.h"
#include "engine/audio/ogg_check/known_good_ogg.h"
#include "engine/audio/ogg_check/ogg_check_lines.h"
#include "engine/audio/ogg_check/ogg_checks.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

namespace ogg_checks {

namespace {

// How long after a check starts its verdict is waited for, by the first request for it: far longer
// than a real file's check takes on a busy machine, and well within the two seconds that no tick
// may stop for. A check that takes more processor time than a real file's is not waited for.
constexpr milliseconds verdict_wait{1000};
// A file whose check gave no verdict is checked again when it is next asked for, and no sooner than
// this after that check ended: a checker killed at every try is started once a second at most for
// a file, however often the game asks for it.
constexpr milliseconds checked_again_after{1000};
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

bool opened_off_the_tick(const OggCheckReport& report)
{
    return report.work.codebook_entries > codebook_entries_opened_on_the_tick ||
           report.opening_bytes > bytes_read_opening_on_the_tick;
}

}  // namespace

OggChecks& OggChecks::instance()
{
    static OggChecks& checks = *new OggChecks;
    return checks;
}

OggChecks::OggChecks() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // Made before the handler below is registered, so that they outlive the watching.
    ogg_checker_program();
    known_good_ogg();
    std::atexit([] { instance().stop_watching(); });
}

void OggChecks::wake()
{
    ::eventfd_write(wake_, 1);
}

// The check of the file as it is now: the one known, unless it gave no verdict or the path names
// another file by now; else a new one, queued. Null when there is no file to read, or no working
// checker to read it.
std::shared_ptr<Check> OggChecks::find_or_start(const std::string& path, SoundUse use)
{
    const CheckKey key{sound_file_key(path), use};
    const auto known = checks_.find(key);
    const std::shared_ptr<Check> last = known != checks_.end() ? known->second : nullptr;
    if (last && last->refused())
        return last;
    const auto identity = identity_of_file(path);
    const bool same_file = last && identity && *identity == last->file->identity();
    if (same_file && last->stage != Check::Stage::again)
        return last;
    if (!broken_line().empty())
        return nullptr;
    auto file = same_file ? last->file : identity ? OpenFile::open(path) : nullptr;
    if (!file)
        return nullptr;
    auto check = std::make_shared<Check>();
    check->use = use;
    check->path = path;
    check->file = std::move(file);
    check->program = ogg_checker_program();
    check->started = Clock::now();
    if (last && last->stage == Check::Stage::again) {
        check->path = last->path;
        check->not_before = last->ended + checked_again_after;
        check->waited_for = last->waited_for;
        check->asked = last->asked;
    }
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

// The check of the file that gave its verdict, checking it again for as long as its checker's
// trouble leaves it without one; null as for find_or_start.
std::shared_ptr<Check> OggChecks::judged(std::unique_lock<std::mutex>& lock, const std::string& path, SoundUse use)
{
    for (;;) {
        const std::shared_ptr<Check> check = find_or_start(path, use);
        if (!check)
            return nullptr;
        verdicts_.wait(lock, [&] { return check->over(); });
        if (check->stage == Check::Stage::judged)
            return check;
    }
}

CheckedOgg OggChecks::request(const std::string& path, SoundUse use, bool awaited)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t number = ++requests_;
    let_go();
    const std::shared_ptr<Check> check = awaited ? judged(lock, path, use) : find_or_start(path, use);
    if (!check)
        return unchecked();
    if (awaited) {
        // And for the opening of a file opened off the tick.
        for (;;) {
            CheckedOgg answered = answer(check, 0);
            if (answered.state != CheckedOgg::State::checking)
                return answered;
            verdicts_.wait(lock, [&] { return !check->opened.empty(); });
        }
    }
    if (!check->asked) {
        check->asked = true;
        check->path = path;
    }
    if (!check->waited_for) {
        check->waited_for = true;
        const auto now = Clock::now();
        const auto until = std::min(check->started + verdict_wait, now + allowance_.available(now));
        verdicts_.wait_until(lock, until, [&] { return check->over() || check->outlasts_a_real_file; });
        const auto waited = Clock::now() - now;
        allowance_.spend(waited);
        if (waited > 2 * wait_allowance)
            ++waits_.verdicts;
    }
    return answer(check, number);
}

// What a request is told.
CheckedOgg OggChecks::answer(const std::shared_ptr<Check>& check, std::uint64_t game_request)
{
    CheckedOgg answer;
    answer.report = check->report;
    if (check->stage != Check::Stage::judged) {
        answer.state = CheckedOgg::State::checking;
        return answer;
    }
    if (check->refused()) {
        answer.state = CheckedOgg::State::refused;
        answer.reason = refusal_reason(check->report);
        return answer;
    }
    answer.state = CheckedOgg::State::passed;
    answer.file = check->use == SoundUse::streamed ? check->file : check->samples;
    answer.channels = check->report.channels;
    answer.sample_rate = check->report.sample_rate;
    answer.fault = check->report.fault;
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
        // Ended after this request began: the request waited for it.
        if (game_request != 0 && check->last_opened >= game_request)
            ++waits_.openings;
    }
    return answer;
}

// A file that is not checked: there is no file to read, or no working checker.
CheckedOgg OggChecks::unchecked()
{
    CheckedOgg answer;
    if (const std::string& line = broken_line(); !line.empty()) {
        answer.state = CheckedOgg::State::refused;
        answer.checker_trouble = line;
    }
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
        if (!check.over() || check.refused())
            return false;
        const auto identity = identity_of_file(known.first.first);
        return !identity || *identity != check.file->identity();
    });
    checks_after_last_let_go_ = checks_.size();
}

void OggChecks::start(const std::string& path, SoundUse use)
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto check = find_or_start(path, use);
    if (check && !check->asked) {
        check->asked = true;
        check->path = path;
    }
}

void OggChecks::await(const std::vector<std::pair<std::string, SoundUse>>& files)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // All started before any is waited for, so that they are checked side by side.
    for (const auto& [path, use] : files)
        find_or_start(path, use);
    for (const auto& [path, use] : files)
        judged(lock, path, use);
}

// A decoder for the next request of the file, opened on the opening thread.
void OggChecks::open_next(const std::shared_ptr<Check>& check)
{
    check->opening = true;
    ++unfinished_;
    to_open_.push_back(check);
    if (!opener_started_) {
        opener_started_ = true;
        std::thread opener([this] { open_files(); });
        ::pthread_setname_np(opener.native_handle(), "ogg opener");
        opener.detach();
    }
    opening_.notify_one();
}

// The opening thread is never joined: an opening may take most of a second, which the game's end
// does not wait for. While it opens a file it touches nothing that the program's end destroys (the
// file, the decoder it makes, vorbisfile and the checks of headers on their way into libvorbis),
// so it may run on as the program ends. The seek that makes a decoder ready is begun only while
// the game runs, and the game's end waits for one begun.
void OggChecks::open_files()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        opening_.wait(lock, [&] { return stopping_ || !to_open_.empty(); });
        if (stopping_)
            return;
        const std::shared_ptr<Check> check = to_open_.front();
        to_open_.pop_front();
        const std::shared_ptr<const OpenFile> file = check->file;
        const std::string name = check->path;
        const OggFileFault fault = check->report.fault;
        lock.unlock();
        auto decoder = std::make_unique<OggDecoder>(file, name, fault);
        lock.lock();
        if (stopping_)
            return;
        if (decoder->is_valid()) {
            // Its first link made ready to decode, as a stream's start will want it.
            seeking_ = true;
            lock.unlock();
            decoder->make_ready_from_start();
            lock.lock();
            seeking_ = false;
            opening_.notify_all();
        }
        check->opened.push_back(std::move(decoder));
        check->last_opened = requests_;
        check->opening = false;
        --unfinished_;
        verdicts_.notify_all();
    }
}

}  // namespace ogg_checks

namespace {

// libvorbis must be reached through the program's own functions, so that headers are checked as
// vorbisfile reads them.
CheckedOgg libvorbis_trouble()
{
    CheckedOgg refused;
    refused.state = CheckedOgg::State::refused;
    refused.checker_trouble = libvorbis_reached_around_line();
    return refused;
}

}  // namespace

using ogg_checks::OggChecks;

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

void await_ogg_verdicts(const std::vector<std::pair<std::string, SoundUse>>& files)
{
    if (libvorbis_reached_through_program())
        OggChecks::instance().await(files);
}

void wait_for_ogg_checks()
{
    OggChecks::instance().wait_for_all();
}

std::vector<ArrivedOggRefusal> take_arrived_ogg_refusals()
{
    return OggChecks::instance().take_arrived();
}

OggCheckWaits ogg_check_waits()
{
    OggCheckWaits waits = OggChecks::instance().waits();
    waits.checkers = checkers_waited_for();
    return waits;
}

}  // namespace TarnokAudio
