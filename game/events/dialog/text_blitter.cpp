// The bitmap-font text blitter: "Blit Text" reads the pending job's font settings and starts
// "Blit Word", which makes one pass per word: "Blit Letter" puts one letter per character at the
// pen, a word that ends at or past the line width moves down to the next line as a whole, the
// separators (space, backslash for a line break, vertical bar for a paragraph break) move the pen,
// and the widest line is recorded in the text-width holder (LastTextWidth_206::widest_line).
//
// Every step selects the pending jobs (Job::finished = 0) afresh: tests read the first of them, actions
// act on each. A starter runs "Blit Text" right after making its job, so one job is pending.
#include <algorithm>
#include <limits>

#include "engine/data/ini_values.h"
#include "engine/objects/maths.h"
#include "engine/objects/string_helpers.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "game/frames/frame3.h"

namespace {

// The text job and its letters, by their values' names.
using Job = TextGenerator_134;
using Letter = TextBlitter_135;

constexpr int letter_glyph_animation = 12;

SelectionList pending_jobs(Frame& frame)
{
    return kept(type_instances<TextGenerator_134>(frame),
                [](FrameObject* job) { return value_of(job, Job::finished) == 0; });
}

int pen(double position)
{
    return saturate_to_int(position);
}

// Reads the value text of a key of the job's settings line into the scratch string: from the end
// of the key's first occurrence up to the next space. A missing key counts as found at -1.
void read_setting(FrameObject* job, const std::string& key)
{
    const std::string line = string_of(job, pen(Job::font_settings + value_of(job, Job::font)));
    const int position = string_find(line, key, 0) + static_cast<int>(key.size());
    const std::string text = safe_substring(line, position, 65535);
    set_string(job, Job::setting_text, text.substr(0, text.find(' ')));
}

// Adds the number of a key's value text to the job's value: the settings add to what the
// starter set.
void add_setting(FrameObject* job, const std::string& key, int value)
{
    read_setting(job, key);
    set_value(job, value, parse_number_or_default(string_of(job, Job::setting_text), 0) + value_of(job, value));
}

void drop_first_character(FrameObject* job)
{
    set_string(job, Job::text, safe_substring(string_of(job, Job::text), 1, -1));
}

// The widest line so far, kept in the text-width holder.
void record_line_width(Frame& frame, double width)
{
    if (auto* holder = first_instance<LastTextWidth_206>(frame))
        set_value(holder, LastTextWidth_206::widest_line, std::max(value_of(holder, LastTextWidth_206::widest_line), width));
}

// The word runs up to the first separator.
void measure_words(const SelectionList& jobs)
{
    for (FrameObject* each : jobs) {
        const std::string own = string_of(each, Job::text);
        set_value(each, Job::word_length, std::min({own.find(' '), own.find('\\'), own.find('|'), own.size()}));
    }
}

// A word that ends at or past the line width moves as a whole to the start of the next line.
void wrap_word(Frame& frame)
{
    SelectionList wrapping = kept(pending_jobs(frame), [](FrameObject* each) {
        return each->x >= value_of(each, Job::line_start_x) + value_of(each, Job::line_width);
    });
    SelectionList word = kept(type_instances<TextBlitter_135>(frame),
                              [](FrameObject* letter) { return value_of(letter, Letter::laid_out) == 0; });
    if (wrapping.empty() || word.empty())
        return;
    auto word_indent = [](FrameObject* job) {
        return value_of(job, Job::word_start_x) - value_of(job, Job::line_start_x);
    };
    FrameObject* first = wrapping.front();
    for (FrameObject* letter : word)
        letter->set_x(pen(letter->x - word_indent(first)));
    for (FrameObject* letter : word)
        letter->set_y(pen(letter->y + value_of(first, Job::line_height)));
    for (FrameObject* each : wrapping)
        each->set_x(pen(each->x - word_indent(each)));
    for (FrameObject* each : wrapping)
        each->set_y(pen(each->y + value_of(each, Job::line_height)));
}

// The separators that can follow a word, in the order they are taken: a space moves the pen on by
// the word spacing; a line or paragraph break takes it back to the line start and down.
struct Separator {
    char byte;
    bool back_to_line_start;
    int step;  // the value the pen moves down by, or -1
};
constexpr Separator separators[] = {
    {' ', false, -1}, {'\\', true, Job::line_height}, {'|', true, Job::separator_height}};

// The separators after the word; each step sees the text as the one before left it.
void take_separators(Frame& frame)
{
    for (const Separator& separator : separators) {
        const SelectionList jobs = pending_jobs(frame);
        if (jobs.empty() || string_of(jobs.front(), Job::text).rfind(separator.byte, 0) != 0)
            continue;
        record_line_width(frame, jobs.front()->x - value_of(jobs.front(), Job::line_start_x));
        for (FrameObject* each : jobs) {
            if (separator.back_to_line_start) {
                each->set_x(pen(value_of(each, Job::line_start_x)));
                each->set_y(pen(each->y + value_of(each, separator.step)));
                drop_first_character(each);
            } else {
                drop_first_character(each);
                each->set_x(pen(each->x + value_of(each, Job::word_spacing)));
            }
        }
    }
}

// A job whose text is used up records its last line, is finished and goes; true when that ends
// the loop.
bool finish_jobs(Frame& frame)
{
    const SelectionList jobs = pending_jobs(frame);
    if (jobs.empty() || !string_of(jobs.front(), Job::text).empty())
        return false;
    record_line_width(frame, jobs.front()->x - value_of(jobs.front(), Job::line_start_x));
    for (FrameObject* each : jobs) {
        each->destroy();
        set_value(each, Job::finished, 1);
    }
    return true;
}

}  // namespace

TextGenerator_134* create_text_job(Frame& frame, int x, int y, int layer, const std::string& text, double width,
                                   const std::string& tag)
{
    auto* job = create_instance<TextGenerator_134>(frame, x, y, layer);
    set_string(job, Job::text, text);
    set_value(job, Job::line_width, width);
    set_string(job, Job::tag, tag);
    return job;
}

SelectionList tagged_letters(Frame& frame, const std::string& tag)
{
    return with_string(type_instances<TextBlitter_135>(frame), Letter::tag, tag);
}

void destroy_letters(Frame& frame, const std::string& tag)
{
    destroy_all(tagged_letters(frame, tag));
}

bool Frame3::loop_blit_text()
{
    const SelectionList jobs = pending_jobs(*this);
    if (jobs.empty())
        return true;
    for (FrameObject* job : jobs)
        set_value(job, Job::line_start_x, job->x);
    for (FrameObject* job : jobs) {
        read_setting(job, "Character Set=");
        set_string(job, Job::character_set, string_of(job, Job::setting_text));
    }
    for (FrameObject* job : jobs)
        add_setting(job, "Word Spacing=", Job::word_spacing);
    for (FrameObject* job : jobs)
        add_setting(job, "Line Height=", Job::line_height);
    for (FrameObject* job : jobs)
        add_setting(job, "Letter Spacing=", Job::letter_spacing);
    for (FrameObject* job : jobs)
        add_setting(job, "Separator Height=", Job::separator_height);
    if (auto* holder = first_instance<LastTextWidth_206>(*this))
        set_value(holder, LastTextWidth_206::widest_line, 0);
    // No count: the body stops the loop when the text is done, and every pass uses up at least
    // one character.
    run_fast_loop(FastLoop::blit_word, std::numeric_limits<int>::max(), [this] { loop_blit_word(); });
    return true;
}

bool Frame3::loop_blit_word()
{
    const SelectionList jobs = pending_jobs(*this);
    if (jobs.empty()) {
        // Nothing can end the loop any more.
        stop_loop(FastLoop::blit_word);
        return true;
    }
    FrameObject* job = jobs.front();
    const bool any_text = !string_of(job, Job::text).empty();
    measure_words(jobs);
    if (any_text) {
        for (FrameObject* each : jobs)
            set_value(each, Job::word_start_x, each->x);
        run_fast_loop(FastLoop::blit_letter, pen(value_of(job, Job::word_length)), [this] { loop_blit_letter(); });
    }
    wrap_word(*this);
    take_separators(*this);
    for (FrameObject* letter : type_instances<TextBlitter_135>(*this))
        set_value(letter, Letter::laid_out, 1);
    if (finish_jobs(*this))
        stop_loop(FastLoop::blit_word);
    return true;
}

bool Frame3::loop_blit_letter()
{
    const SelectionList jobs = pending_jobs(*this);
    if (jobs.empty())
        return true;
    FrameObject* job = jobs.front();
    auto* letter = create_instance<TextBlitter_135>(*this, job->x, job->y, job->layer_index);
    letter->set_animation(pen(letter_glyph_animation + value_of(job, Job::font)));
    const std::string character = safe_substring(string_of(job, Job::text), 0, 1);
    const int found = character.empty() ? -1 : string_find(string_of(job, Job::character_set), character, 0);
    letter->force_frame(found + 1);
    set_string(letter, Letter::tag, string_of(job, Job::tag));
    const int advance = letter->action_x() - letter->x;
    for (FrameObject* each : jobs)
        each->set_x(pen(letter->x + advance + value_of(each, Job::letter_spacing)));
    for (FrameObject* each : jobs)
        drop_first_character(each);
    return true;
}
