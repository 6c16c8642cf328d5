// The bitmap-font text blitter: "Blit Text" reads the pending job's font settings and starts
// "Blit Word", which makes one pass per word: "Blit Letter" puts one letter per character at the
// pen, a word that ends at or past the line width moves down to the next line as a whole, the
// separators (space, backslash for a line break, vertical bar for a paragraph break) move the pen,
// and the widest line is recorded in value A of the text-width holder.
//
// Every step selects the pending jobs (value I = 0) afresh: tests read the first of them, actions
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

// Values of a text job.
enum JobValue : int {
    job_font = value_A,
    job_line_width = value_B,
    job_letter_spacing = value_C,
    job_line_height = value_D,
    job_word_spacing = value_E,
    job_line_start = value_F,
    job_word_start = value_G,
    job_word_length = value_H,
    job_finished = value_I,
    job_separator_height = value_J,
};
// Strings of a text job.
constexpr int job_text = 0;
constexpr int job_tag = 7;
constexpr int job_scratch = 8;
constexpr int job_character_set = 9;

constexpr int letter_glyph_animation = 12;
constexpr int letter_in_word = value_A;  // 0 while the letter's word is being laid out
constexpr int letter_tag = 0;

SelectionList pending_jobs(Frame& frame)
{
    return kept(type_instances<TextGenerator_134>(frame),
                [](FrameObject* job) { return value_of(job, job_finished) == 0; });
}

int pen(double position)
{
    return saturate_to_int(position);
}

// Reads the value text of a key of the job's settings line into the scratch string: from the end
// of the key's first occurrence up to the next space. A missing key counts as found at -1.
void read_setting(FrameObject* job, const std::string& key)
{
    const std::string line = string_of(job, pen(value_of(job, job_font) + 1));
    const int position = string_find(line, key, 0) + static_cast<int>(key.size());
    const std::string text = safe_substring(line, position, 65535);
    set_string(job, job_scratch, text.substr(0, text.find(' ')));
}

// Adds the number of a key's value text to the job's value: the settings add to what the
// starter set.
void add_setting(FrameObject* job, const std::string& key, int value)
{
    read_setting(job, key);
    set_value(job, value, parse_number_or_default(string_of(job, job_scratch), 0) + value_of(job, value));
}

void drop_first_character(FrameObject* job)
{
    set_string(job, job_text, safe_substring(string_of(job, job_text), 1, -1));
}

// The widest line so far: value A of the text-width holder.
void record_line_width(Frame& frame, double width)
{
    if (auto* holder = first_instance<LastTextWidth_206>(frame))
        set_value(holder, value_A, std::max(value_of(holder, value_A), width));
}

}  // namespace

TextGenerator_134* create_text_job(Frame& frame, int x, int y, int layer, const std::string& text, double width,
                                   const std::string& tag)
{
    auto* job = create_instance<TextGenerator_134>(frame, x, y, layer);
    set_string(job, job_text, text);
    set_value(job, job_line_width, width);
    set_string(job, job_tag, tag);
    return job;
}

SelectionList tagged_letters(Frame& frame, const std::string& tag)
{
    return with_string(type_instances<TextBlitter_135>(frame), letter_tag, tag);
}

bool Frame3::loop_blit_text()
{
    const SelectionList jobs = pending_jobs(*this);
    if (jobs.empty())
        return true;
    for (FrameObject* job : jobs)
        set_value(job, job_line_start, job->x);
    for (FrameObject* job : jobs) {
        read_setting(job, "Character Set=");
        set_string(job, job_character_set, string_of(job, job_scratch));
    }
    for (FrameObject* job : jobs)
        add_setting(job, "Word Spacing=", job_word_spacing);
    for (FrameObject* job : jobs)
        add_setting(job, "Line Height=", job_line_height);
    for (FrameObject* job : jobs)
        add_setting(job, "Letter Spacing=", job_letter_spacing);
    for (FrameObject* job : jobs)
        add_setting(job, "Separator Height=", job_separator_height);
    if (auto* holder = first_instance<LastTextWidth_206>(*this))
        set_value(holder, value_A, 0);
    // No count: the body stops the loop when the text is done, and every pass uses up at least
    // one character.
    run_fast_loop(FastLoop::blit_word, std::numeric_limits<int>::max(), [this] { loop_blit_word(); });
    return true;
}

bool Frame3::loop_blit_word()
{
    SelectionList jobs = pending_jobs(*this);
    if (jobs.empty()) {
        // Nothing can end the loop any more.
        stop_loop(FastLoop::blit_word);
        return true;
    }
    FrameObject* job = jobs.front();
    const std::string text = string_of(job, job_text);

    // The word runs up to the first separator.
    for (FrameObject* each : jobs) {
        const std::string own = string_of(each, job_text);
        set_value(each, job_word_length, std::min({own.find(' '), own.find('\\'), own.find('|'), own.size()}));
    }

    if (!text.empty()) {
        for (FrameObject* each : jobs)
            set_value(each, job_word_start, each->x);
        run_fast_loop(FastLoop::blit_letter, pen(value_of(job, job_word_length)), [this] { loop_blit_letter(); });
    }

    // A word that ends at or past the line width moves as a whole to the start of the next line.
    SelectionList wrapping = kept(pending_jobs(*this), [](FrameObject* each) {
        return each->x >= value_of(each, job_line_start) + value_of(each, job_line_width);
    });
    SelectionList word = kept(type_instances<TextBlitter_135>(*this),
                              [](FrameObject* letter) { return value_of(letter, letter_in_word) == 0; });
    if (!wrapping.empty() && !word.empty()) {
        FrameObject* first = wrapping.front();
        const double back = value_of(first, job_word_start) - value_of(first, job_line_start);
        for (FrameObject* letter : word)
            letter->x = pen(letter->x - back);
        for (FrameObject* letter : word)
            letter->y = pen(letter->y + value_of(first, job_line_height));
        for (FrameObject* each : wrapping)
            each->x = pen(each->x - (value_of(each, job_word_start) - value_of(each, job_line_start)));
        for (FrameObject* each : wrapping)
            each->y = pen(each->y + value_of(each, job_line_height));
    }

    // The separators after the word; each step sees the text as the one before left it.
    struct Separator {
        char byte;
        bool back_to_line_start;
        int step;  // the value the pen moves down by, or -1
    };
    for (const Separator& separator : {Separator{' ', false, -1}, Separator{'\\', true, job_line_height},
                                       Separator{'|', true, job_separator_height}}) {
        jobs = pending_jobs(*this);
        if (jobs.empty() || string_of(jobs.front(), job_text).rfind(separator.byte, 0) != 0)
            continue;
        record_line_width(*this, jobs.front()->x - value_of(jobs.front(), job_line_start));
        for (FrameObject* each : jobs) {
            if (separator.back_to_line_start) {
                each->x = pen(value_of(each, job_line_start));
                each->y = pen(each->y + value_of(each, separator.step));
                drop_first_character(each);
            } else {
                drop_first_character(each);
                each->x = pen(each->x + value_of(each, job_word_spacing));
            }
        }
    }

    for (FrameObject* letter : type_instances<TextBlitter_135>(*this))
        set_value(letter, letter_in_word, 1);

    jobs = pending_jobs(*this);
    if (!jobs.empty() && string_of(jobs.front(), job_text).empty()) {
        record_line_width(*this, jobs.front()->x - value_of(jobs.front(), job_line_start));
        for (FrameObject* each : jobs) {
            each->destroy();
            set_value(each, job_finished, 1);
        }
        stop_loop(FastLoop::blit_word);
    }
    return true;
}

bool Frame3::loop_blit_letter()
{
    const SelectionList jobs = pending_jobs(*this);
    if (jobs.empty())
        return true;
    FrameObject* job = jobs.front();
    auto* letter = create_instance<TextBlitter_135>(*this, job->x, job->y, job->layer_index);
    letter->set_animation(pen(letter_glyph_animation + value_of(job, job_font)));
    const std::string character = safe_substring(string_of(job, job_text), 0, 1);
    const int found = character.empty() ? -1 : string_find(string_of(job, job_character_set), character, 0);
    letter->force_frame(found + 1);
    set_string(letter, letter_tag, string_of(job, job_tag));
    const int advance = letter->action_x() - letter->x;
    for (FrameObject* each : jobs)
        each->x = pen(letter->x + advance + value_of(each, job_letter_spacing));
    for (FrameObject* each : jobs)
        drop_first_character(each);
    return true;
}
