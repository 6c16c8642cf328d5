// The bitmap-font text blitter: font settings, words laid out into lines, separators, wrapping
// and the record of the widest line.
#include <gmock/gmock.h>

#include <tuple>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "tests/game/events/game_frame_test.h"

namespace {

constexpr char tag[] = "Test Text";

struct Letter {
    int x, y, frame;
    friend bool operator==(const Letter&, const Letter&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Letter& l)
    {
        return out << "(" << l.x << ", " << l.y << ", frame " << l.frame << ")";
    }
};

class TextBlitter : public GameFrameTest {
protected:
    TextGenerator_134* job(const std::string& text, double width)
    {
        return create_text_job(frame(), 100, 50, 2, text, width, tag);
    }
    std::vector<Letter> letters()
    {
        std::vector<Letter> made;
        for (FrameObject* letter : tagged_letters(frame(), tag))
            made.push_back({letter->x, letter->y, as_active(letter)->current_frame_index()});
        return made;
    }
    double width_record()
    {
        return value_of(first_instance<LastTextWidth_206>(frame()), LastTextWidth_206::widest_line);
    }
};

TEST_F(TextBlitter, TheDefaultSettingsLineGivesTheAmountsAndTheCharacterSet)
{
    TextGenerator_134* plain = job("", 176);
    frame().loop_blit_text();
    EXPECT_EQ(value_of(plain, TextGenerator_134::letter_spacing), 0);
    EXPECT_EQ(value_of(plain, TextGenerator_134::word_spacing), 5);
    EXPECT_EQ(value_of(plain, TextGenerator_134::line_height), 18);
    EXPECT_EQ(value_of(plain, TextGenerator_134::separator_height), 30);
    EXPECT_EQ(value_of(plain, TextGenerator_134::line_start_x), 100);
    const std::string set = string_of(plain, TextGenerator_134::character_set);
    ASSERT_EQ(set.size(), 95u);
    EXPECT_EQ(set.front(), '!');
    EXPECT_EQ(set.substr(set.size() - 3), "\xC9\xE9\"");
    EXPECT_EQ(set.find('\\'), std::string::npos);
    EXPECT_EQ(value_of(plain, TextGenerator_134::finished), 1);
    EXPECT_TRUE(plain->destroying);
}

TEST_F(TextBlitter, SettingsAddToTheStartersAmountsAndStopAtASpace)
{
    struct Case {
        std::string line;
        double starter_line_height;
        double letter_spacing, word_spacing, line_height, separator_height;
        std::string set;
    } cases[] = {
        {"Letter Spacing=0 Word Spacing=5 Line Height=18 Separator Height=30 Character Set=ab", 4, 0, 5, 22, 30, "ab"},
        {"Letter Spacing=-1 Word Spacing=2.5 Line Height=x Separator Height=7 Character Set=xyz More=1", 0, -1, 2.5, 0,
         7, "xyz"},
        // A missing key reads from the index of its length - 1, where no number stands here.
        {"Character Set=ab Word Spacing=9", 0, 0, 9, 0, 0, "ab"},
        {"", 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        TextGenerator_134* text = job("", 176);
        set_string(text, TextGenerator_134::font_settings, c.line);
        set_value(text, TextGenerator_134::line_height, c.starter_line_height);
        frame().loop_blit_text();
        EXPECT_EQ(value_of(text, TextGenerator_134::letter_spacing), c.letter_spacing) << c.line;
        EXPECT_EQ(value_of(text, TextGenerator_134::word_spacing), c.word_spacing) << c.line;
        EXPECT_EQ(value_of(text, TextGenerator_134::line_height), c.line_height) << c.line;
        EXPECT_EQ(value_of(text, TextGenerator_134::separator_height), c.separator_height) << c.line;
        EXPECT_EQ(string_of(text, TextGenerator_134::character_set), c.set) << c.line;
    }
}

TEST_F(TextBlitter, WordsAreLaidOutIntoLines)
{
    struct Case {
        std::string text;
        double width;
        std::vector<Letter> letters;
        double record;
    } cases[] = {
        {"Hi there", 176,
         {{100, 50, 39}, {109, 50, 71}, {118, 50, 82}, {124, 50, 70}, {132, 50, 67}, {140, 50, 80}, {146, 50, 67}},
         54},
        // The second word no longer fits and moves to the next line as a whole.
        {"Hi there", 40,
         {{100, 50, 39}, {109, 50, 71}, {100, 68, 82}, {106, 68, 70}, {114, 68, 67}, {122, 68, 80}, {128, 68, 67}},
         36},
        // A word that ends exactly at the limit wraps, also at the line start (the line stays empty).
        {"Hi there", 13,
         {{100, 68, 39}, {109, 68, 71}, {100, 86, 82}, {106, 86, 70}, {114, 86, 67}, {122, 86, 80}, {128, 86, 67}},
         36},
        {"", 176, {}, 0},
        {"a\\b", 176, {{100, 50, 63}, {100, 68, 64}}, 8},
        {"a|b", 176, {{100, 50, 63}, {100, 80, 64}}, 8},
        {" a", 176, {{105, 50, 63}}, 12},
        // Two spaces leave 2E, and the record counts the first of them.
        {"a  b", 176, {{100, 50, 63}, {117, 50, 64}}, 25},
        // A trailing space counts in the record.
        {"a ", 176, {{100, 50, 63}}, 12},
        {" \\|", 176, {}, 5},
        // Outside the set: the fallback glyph, advance 6. The double quote and tilde are the set's last.
        {"\t\"~", 176, {{100, 50, 0}, {106, 50, 95}, {111, 50, 92}}, 18},
        // A line break after a wrapped word steps down from the wrapped word's line.
        {"Hi there\\x", 40,
         {{100, 50, 39}, {109, 50, 71}, {100, 68, 82}, {106, 68, 70}, {114, 68, 67}, {122, 68, 80}, {128, 68, 67},
          {100, 86, 86}},
         36},
    };
    for (const Case& c : cases) {
        destroy_all(tagged_letters(frame(), tag));
        game->pass();
        job(c.text, c.width);
        frame().run_fast_loop(FastLoop::blit_text, 1, [this] { frame().loop_blit_text(); });
        EXPECT_THAT(letters(), testing::ElementsAreArray(c.letters)) << c.text << " in " << c.width;
        EXPECT_EQ(width_record(), c.record) << c.text << " in " << c.width;
    }
}

TEST_F(TextBlitter, LettersCarryTheTagOnTheJobsLayer)
{
    TextGenerator_134* text = create_text_job(frame(), 10, 20, 14, "ok", 930, "Achievement Description");
    frame().loop_blit_text();
    SelectionList made = tagged_letters(frame(), "Achievement Description");
    ASSERT_EQ(made.size(), 2u);
    for (FrameObject* letter : made) {
        EXPECT_EQ(letter->layer_index, 14);
        EXPECT_EQ(value_of(letter, TextBlitter_135::laid_out), 1);
        EXPECT_EQ(as_active(letter)->get_animation(), 12);
    }
    EXPECT_EQ(text->x, 10 + 8 + 8);  // o and k advance 8 each
}

TEST_F(TextBlitter, WithoutAPendingJobNothingHappens)
{
    job("wide text", 176);
    frame().loop_blit_text();
    const double record = width_record();
    ASSERT_GT(record, 0);
    const std::size_t made = tagged_letters(frame(), tag).size();
    frame().loop_blit_text();  // the finished job is still in the frame, but not pending
    EXPECT_EQ(width_record(), record);
    EXPECT_EQ(tagged_letters(frame(), tag).size(), made);
    game->pass();
    EXPECT_TRUE(type_instances<TextGenerator_134>(frame()).empty());
}

}  // namespace
