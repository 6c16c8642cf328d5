// The picture beside the dialog portrait, the chosen options as the scripts' list, and the map
// screen's clean-up of portraits, pictures and speech letters.
#include <gmock/gmock.h>

#include "engine/data/python_handles.h"
#include "engine/data/python_interpreter.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"

namespace {

class DialogPictures : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        box = first_instance<DialogBackground_136>(frame());
        box->set_position(500, 300);
        portrait = place<DialogCharacter_137>(0, 0);
        portrait->load(folder() + "/Characters/Quobb.png");
        portrait->set_hotspot(46, 48);
        portrait->set_position(380, 300);  // its box: 334 to 430
    }
    std::string folder() { return frame().global_strings->get(GlobalString::world_folder); }
    DialogImage_150* picture(const std::string& name)
    {
        auto* made = place<DialogImage_150>(box->x, box->y);
        made->load(folder() + "/Dialog/" + name + ".png");
        made->set_hotspot_fraction(0, 0.5f);
        made->set_position(portrait->box_edge(2), box->y);
        return made;
    }
    void open(Frame3Group group, bool on)
    {
        frame().group_flags[group] = on ? 1 : 0;
    }

    DialogBackground_136* box = nullptr;
    DialogCharacter_137* portrait = nullptr;
};

TEST_F(DialogPictures, ThePicturePlacementFollowsTheBoxSide)
{
    open(group_dialog, true);
    open(group_dialog_popup, true);
    struct Case {
        std::string picture;
        int direction;
        int left, right, y;
    } cases[] = {
        {"Signpost", 1, 430, 550, 300}, {"Signpost", 3, 430, 550, 300},
        // Mirrored boxes: the picture ends at the portrait's left edge.
        {"Signpost", 0, 214, 334, 300}, {"Signpost", 2, 214, 334, 300}, {"Signpost", 4, 214, 334, 300},
        // A 267-pixel picture is centred on the box, whatever its side.
        {"Vista", 1, 367, 634, 300}, {"Vista", 2, 367, 634, 300},
    };
    for (const Case& c : cases) {
        destroy_all(type_instances<DialogImage_150>(frame()));
        game->pass();
        box->set_direction(c.direction);
        DialogImage_150* made = picture(c.picture);
        frame().loop_create_dialog_image();
        EXPECT_EQ(made->box_edge(0), c.left) << c.picture << " " << c.direction;
        EXPECT_EQ(made->box_edge(2), c.right) << c.picture << " " << c.direction;
        EXPECT_EQ(made->y, c.y) << c.picture << " " << c.direction;
    }
}

TEST_F(DialogPictures, EachPlacementLoopKeepsToItsOwnGroups)
{
    box->set_direction(2);
    DialogImage_150* made = picture("Vista");
    const int left = made->box_edge(0);
    frame().loop_create_dialog_image();  // the dialog is closed
    frame().loop_create_map_dialog_image();  // so is the map screen
    EXPECT_EQ(made->box_edge(0), left);
    for (Frame3Group group : {group_running_game, group_map_screen, group_map_screen_text})
        open(group, true);
    frame().loop_create_map_dialog_image();
    EXPECT_EQ(made->x, 500);
}

TEST_F(DialogPictures, TheChosenOptionsBecomeAListOfIntegers)
{
    open(group_dialog, true);
    open(group_dialog_options, true);
    struct Case {
        std::string chosen;
        std::string list;
    } cases[] = {{"120", "[1, 2, 0]"}, {"12", "[1, 2]"}, {"1a", "[1, 0]"}, {"", "[]"}};
    for (const Case& c : cases) {
        set_string(box, DialogBackground_136::chosen_options, c.chosen);
        const double handle = make_python_list_handle();
        frame().global_values->set(GlobalValue::scratch_a, handle);
        frame().run_fast_loop(FastLoop::selected_option_list, static_cast<int>(c.chosen.size()),
                              [this] { frame().loop_selected_option_list(); });
        EXPECT_EQ(PythonInterpreter::to_std_string(handle_from_number(handle)), c.list) << c.chosen;
        release_python_handle(handle);
    }
    // Outside the dialog's options nothing is appended.
    open(group_dialog_options, false);
    set_string(box, DialogBackground_136::chosen_options, "3");
    const double handle = make_python_list_handle();
    frame().global_values->set(GlobalValue::scratch_a, handle);
    frame().run_fast_loop(FastLoop::selected_option_list, 1, [this] { frame().loop_selected_option_list(); });
    EXPECT_EQ(PythonInterpreter::to_std_string(handle_from_number(handle)), "[]");
    release_python_handle(handle);
}

TEST_F(DialogPictures, ClosingTheMapScreenClearsPicturesAndSpeechLetters)
{
    DialogImage_150* made = picture("Signpost");
    create_text_job(frame(), 10, 10, 2, "Hi", 190, speak_text_tag);
    frame().loop_blit_text();
    create_text_job(frame(), 10, 40, 2, "Ok", 190, "Inventory Description");
    frame().loop_blit_text();
    frame().loop_clear_inventory_text();  // the map screen is closed: nothing happens
    EXPECT_FALSE(made->destroying);
    open(group_running_game, true);
    open(group_map_screen, true);
    frame().loop_clear_inventory_text();
    EXPECT_TRUE(made->destroying);
    EXPECT_TRUE(portrait->destroying);
    for (FrameObject* letter : tagged_letters(frame(), speak_text_tag))
        EXPECT_TRUE(letter->destroying);
    for (FrameObject* letter : tagged_letters(frame(), "Inventory Description"))
        EXPECT_FALSE(letter->destroying);
}

}  // namespace
