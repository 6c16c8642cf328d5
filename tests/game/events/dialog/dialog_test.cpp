// Dialogs opened by the scripts: the room pauses, each line is laid out, grows in, shows its
// speaker, picture and text, lets the player choose an option and shrinks away; the chosen
// options go to "dialog_callback" and the scripts hear "dialog_popup" and "dialog_complete".
#include <gmock/gmock.h>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/dialog/text_jobs.h"
#include "tests/game/events/room_play_test.h"

namespace {

// A room in play with the character in the air at (400, 300), facing right.
class Dialog : public RoomPlayTest {
protected:
    Dialog()
    {
        room = TestRoom{};
        start.x = 400, start.y = 300;
    }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        // The hook records what it hears.
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append((name,) + arguments)\n"
                                "chosen = []\n"
                                "def remember(group, key, options):\n"
                                "    chosen.append(options)\n"));
        player = first_instance<Quobb_52>(frame());
    }
    void face(double facing)
    {
        set_value(first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame()),
                  CommonPlayerVariablesResettedOnDeath_69::facing, facing);
    }
    // One tick with the controls of the tick: vertical -1 up or 1 down, and Select.
    void tick(double vertical = 0, bool select = false)
    {
        auto* input = first_instance<InputVariables_50>(frame());
        set_value(input, InputVariables_50::vertical_pressed, vertical);
        set_value(input, InputVariables_50::select_pressed, select ? 1 : 0);
        game->pass();
    }
    DialogBackground_136& box() { return *first_instance<DialogBackground_136>(frame()); }
    double box_value(int index) { return value_of(&box(), index); }
    INI& lines() { return ini(DialogIni_10::type_id); }
    INI& characters() { return ini(CharactersIni_17::type_id); }
    std::size_t count(int type_id) { return frame().instances_of(type_id).size(); }
    std::size_t letters() { return tagged_letters(frame(), speak_text_tag).size(); }

    Quobb_52* player = nullptr;
};

TEST_F(Dialog, AScriptDialogPausesTheRoomAndHandsTheChosenOptionsBack)
{
    auto* fairy = place<Fairy_115>(10, 10);
    ASSERT_TRUE(exec_python("dialog_show('Hermit', 'Riddle', remember)\n"));
    EXPECT_FALSE(frame().flag_is_set(group_in_room_play));

    // The first line grows in over ten ticks, then shows itself.
    ticks(9);
    EXPECT_TRUE(frame().flag_is_set(group_dialog_layout));
    EXPECT_FALSE(fairy->visible);
    EXPECT_EQ(fairy->x, 400);
    EXPECT_TRUE(player->stopped);
    EXPECT_EQ(box().layer_index, 11);
    EXPECT_EQ(box_value(DialogBackground_136::open_step), 9);
    tick();
    EXPECT_FALSE(frame().flag_is_set(group_dialog_layout));
    EXPECT_TRUE(frame().flag_is_set(group_dialog_popup));
    EXPECT_EQ(result_text("heard"), "[('dialog_popup', 'Hermit', 'Riddle', 0)]");
    EXPECT_EQ(box_value(DialogBackground_136::option_count), 2);
    ASSERT_EQ(count(DialogSelector_138::type_id), 1u);
    EXPECT_GT(letters(), 0u);
    FrameObject& selector = first(DialogSelector_138::type_id);
    const int top = selector.y;

    // The cursor stays on the options.
    struct Step {
        double vertical;
        double selected;
    } steps[] = {{1, 1}, {1, 1}, {-1, 0}, {-1, 0}, {1, 1}};
    for (const Step& step : steps) {
        tick(step.vertical);
        EXPECT_EQ(box_value(DialogBackground_136::selected_option), step.selected);
        EXPECT_EQ(selector.y, top + 18 * step.selected);
    }
    tick(0, true);
    EXPECT_EQ(string_of(&box(), DialogBackground_136::chosen_options), "1");
    EXPECT_EQ(letters(), 0u);  // gone with the tick
    EXPECT_TRUE(frame().flag_is_set(group_dialog_options));
    EXPECT_EQ(box_value(DialogBackground_136::open_step), 9);  // the box shrinks from this tick on

    // The second line: three options, the last chosen.
    ticks(9);
    EXPECT_TRUE(frame().flag_is_set(group_dialog_layout));
    EXPECT_EQ(value_of(&lines(), DialogIni_10::line_number), 1);
    ticks(10);
    EXPECT_EQ(box_value(DialogBackground_136::option_count), 3);
    for (int i = 0; i < 3; ++i)
        tick(1);
    EXPECT_EQ(box_value(DialogBackground_136::selected_option), 2);
    tick(0, true);

    // The third line is a picture alone, centred on the box: no text, no options.
    ticks(19);
    EXPECT_TRUE(frame().flag_is_set(group_dialog_popup));
    EXPECT_EQ(letters(), 0u);
    EXPECT_EQ(count(DialogSelector_138::type_id), 0u);
    ASSERT_EQ(count(DialogImage_150::type_id), 1u);
    auto& vista = static_cast<DialogImage_150&>(first(DialogImage_150::type_id));
    EXPECT_EQ(vista.image_width(), 267);
    EXPECT_EQ(vista.x, box().x);
    EXPECT_EQ(vista.y, box().y);
    tick(0, true);
    EXPECT_EQ(string_of(&box(), DialogBackground_136::chosen_options), "12");
    ticks(8);
    EXPECT_EQ(result_text("chosen"), "[]");
    tick();
    EXPECT_EQ(result_text("chosen"), "[[1, 2]]");
    EXPECT_EQ(result_text("heard[-1]"), "('dialog_complete', 'Hermit', 'Riddle')");
    EXPECT_EQ(result_text("[entry[3] for entry in heard[:-1]]"), "[0, 1, 2]");
    EXPECT_TRUE(frame().flag_is_set(group_in_room_play));
    EXPECT_FALSE(frame().flag_is_set(group_dialog));
    EXPECT_FALSE(frame().flag_is_set(group_dialog_options));
    EXPECT_TRUE(fairy->visible);
    EXPECT_FALSE(player->stopped);
    EXPECT_EQ(box().blend_color.inverted_alpha(), 255);
}

TEST_F(Dialog, LinesWithoutOptionsEndWithAnEmptyList)
{
    ASSERT_TRUE(exec_python("dialog_show('Hermit', 'Greeting', remember)\n"));
    for (int line = 0; line < 4; ++line) {
        ticks(10);
        ASSERT_TRUE(frame().flag_is_set(group_dialog_popup)) << line;
        EXPECT_EQ(count(DialogSelector_138::type_id), 0u);
        if (line == 2) {
            // The hermit's box is mirrored: the signpost ends at the portrait's left side.
            ASSERT_EQ(count(DialogImage_150::type_id), 1u);
            auto& portrait = static_cast<DialogCharacter_137&>(first(DialogCharacter_137::type_id));
            FrameObject& signpost = first(DialogImage_150::type_id);
            EXPECT_EQ(signpost.box_edge(2), portrait.box_edge(0));
            EXPECT_EQ(signpost.y, box().y);
        }
        tick(0, true);
        EXPECT_EQ(string_of(&box(), DialogBackground_136::chosen_options), "");  // Select without options adds nothing
        ticks(9);
    }
    EXPECT_EQ(result_text("chosen"), "[[]]");
    EXPECT_EQ(result_text("heard[-1]"), "('dialog_complete', 'Hermit', 'Greeting')");
}

TEST_F(Dialog, TheLineHeadStylesAndPlacesTheBox)
{
    characters().write_string("Far", "Direction", "Sideways");
    characters().write_string("Far", "Box Style", "1");
    characters().write_string("Far", "Position", "Absolute");
    characters().write_string("Far", "X Position", "100");
    characters().write_string("Far", "Y Position", "-10");
    characters().write_string("Mirror", "Direction", "Mirror Player");
    characters().write_string("Mirror", "Position", "Mirror Player");
    characters().write_string("Mirror", "X Position", "2");
    struct Case {
        const char* line;  // null: the key does not exist
        double facing;
        double options;
        std::string character, text;
        int direction, x, y;
    } cases[] = {
        {"(Hermit)Hello", 1, 0, "Hermit", "Hello", 2, 688, 368},
        {"(3,Hermit)Choose", 1, 3, "Hermit", "Choose", 2, 688, 368},
        {"(x,Hermit)Hi", 1, 0, "Hermit", "Hi", 2, 688, 368},
        {"(Hermit", 1, 0, "Hermit", "Hermit", 2, 688, 368},
        // No settings: the box keeps its side and place (pulled into the frame).
        {nullptr, 1, 0, "", "", 1, 500, 432},
        {"(Quobb)Yo", 1, 0, "Quobb", "Yo", 1, 400, 172},
        {"(Quobb)Yo", -1, 0, "Quobb", "Yo", 2, 400, 172},
        {"(Far)Out", 1, 0, "Far", "Out", 3, 780, 92},
        {"(Mirror)Hm", 1, 0, "Mirror", "Hm", 2, 464, 172},
        {"(Mirror)Hm", -1, 0, "Mirror", "Hm", 1, 336, 172},
    };
    for (const Case& c : cases) {
        lines().delete_key("Hermit", "Test 0");
        if (c.line)
            lines().write_string("Hermit", "Test 0", c.line);
        face(c.facing);
        box().set_direction(1);
        box().set_position(500, 500);
        result_text("f.dialog_display('Hermit', 'Test')");
        tick();
        const std::string label = c.line ? c.line : "(missing)";
        EXPECT_EQ(box_value(DialogBackground_136::option_count), c.options) << label;
        EXPECT_EQ(characters().current_group, c.character) << label;
        EXPECT_EQ(string_of(&lines(), DialogIni_10::line_rest), c.text) << label;
        EXPECT_EQ(string_of(&lines(), DialogIni_10::line_key), "Test 0") << label;
        EXPECT_EQ(box().get_direction(), c.direction) << label;
        EXPECT_EQ(box().x, c.x) << label;
        EXPECT_EQ(box().y, c.y) << label;
        EXPECT_EQ(box_value(DialogBackground_136::open_step), 1) << label;
        EXPECT_EQ(box().blend_color.inverted_alpha(), 229) << label;
    }
}

TEST_F(Dialog, ThePortraitNameAndTextStandBesideTheBox)
{
    // A speaker without a name, on the left side, whose portrait may turn round.
    characters().write_string("Stranger", "Image", "Hermit");
    characters().write_string("Stranger", "Direction", "Left");
    characters().write_string("Stranger", "Position", "Absolute");
    characters().write_string("Stranger", "X Position", "21");
    characters().write_string("Stranger", "Y Position", "11");
    struct Case {
        const char* line;
        int portrait_left;
        bool flipped;
        std::size_t name_letters;
        int text_x, name_y, text_y;
    } cases[] = {
        // The player's box opens to the right of the portrait; the name stands 30 pixels above the text.
        {"(Quobb)Hi", 234, false, 5, 330, 124, 154},
        // The hermit's box is mirrored: the text ends at the portrait's left side.
        {"(Hermit)Hi", 757, false, 9, 567, 320, 350},
        // Without a name the text stays on the box's line.
        {"(Stranger)Hi", 757, true, 0, 567, 0, 368},
    };
    for (const Case& c : cases) {
        lines().write_string("Hermit", "Solo 0", c.line);
        result_text("f.dialog_display('Hermit', 'Solo')");
        ticks(10);
        ASSERT_TRUE(frame().flag_is_set(group_dialog_popup)) << c.line;
        auto& portrait = static_cast<DialogCharacter_137&>(first(DialogCharacter_137::type_id));
        EXPECT_EQ(portrait.box_edge(0), c.portrait_left) << c.line;
        EXPECT_EQ(portrait.flip_x, c.flipped) << c.line;
        SelectionList made = tagged_letters(frame(), speak_text_tag);
        ASSERT_EQ(made.size(), c.name_letters + 2) << c.line;
        if (c.name_letters > 0) {
            EXPECT_EQ(made.front()->x, c.text_x) << c.line;
            EXPECT_EQ(made.front()->y, c.name_y) << c.line;
        }
        EXPECT_EQ(made[c.name_letters]->x, c.text_x) << c.line;
        EXPECT_EQ(made[c.name_letters]->y, c.text_y) << c.line;
        tick(0, true);
        ticks(9);
        EXPECT_FALSE(frame().flag_is_set(group_dialog)) << c.line;
    }
}

}  // namespace
