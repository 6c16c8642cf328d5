// The picture beside the dialog portrait, the chosen options as the scripts' list, and the map
// screen's clean-up of portraits, pictures and speech letters.
#include <gmock/gmock.h>


#include "engine/data/python_handles.h"
#include "engine/data/python_interpreter.h"
#include "game/events/dialog/text_jobs.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"

namespace {

// A room in play; the dialogs open through the scripts and the map screen through its quick key.
// The loops are then run on a box and a portrait put where the cases need them, with pictures made
// beside the portrait.
class DialogPictures : public RoomPlayTest {
protected:
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        box = first_instance<DialogBackground_136>(frame());
    }
    // The box at (500, 300), and the portrait (the dialog's own, else a new one) left of it.
    void lay_out_box()
    {
        box->set_position(500, 300);
        portrait = static_cast<DialogCharacter_137*>(frame().instances_of(DialogCharacter_137::type_id).empty()
                                                         ? place<DialogCharacter_137>(0, 0)
                                                         : frame().instances_of(DialogCharacter_137::type_id).front());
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
    // The scripts open the dialog line; passes go on until the group is on.
    void open_dialog(const std::string& group, const std::string& key, Frame3Group until)
    {
        result_text("f.dialog_display('" + group + "', '" + key + "')");
        for (int pass = 0; pass < 40 && !frame().flag_is_set(until); ++pass)
            game->pass();
        ASSERT_TRUE(frame().flag_is_set(until));
    }
    // The control's key ("Select", "Quick Map") goes down, as the window reports a press
    // (action 1), and is held from now on.
    void press(const std::string& control)
    {
        game->manager().on_key(bound_key(control), 1);
        hold(control);
    }
    INI& save_data() { return ini(Savedata_85::type_id); }
    // The quick map key is held (the new game's inventory holds the map) until the map screen is on.
    void open_map_screen()
    {
        press("Quick Map");
        for (int pass = 0; pass < 10 && !frame().flag_is_set(group_map_screen); ++pass)
            game->pass();
        ASSERT_TRUE(frame().flag_is_set(group_map_screen));
    }

    DialogBackground_136* box = nullptr;
    DialogCharacter_137* portrait = nullptr;
};

TEST_F(DialogPictures, ThePicturePlacementFollowsTheBoxSide)
{
    ASSERT_NO_FATAL_FAILURE(open_dialog("Hermit", "Riddle", group_dialog_popup));
    lay_out_box();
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
    lay_out_box();
    box->set_direction(2);
    DialogImage_150* made = picture("Vista");
    const int left = made->box_edge(0);
    frame().loop_create_dialog_image();  // the dialog is closed
    frame().loop_create_map_dialog_image();  // so is the map screen
    EXPECT_EQ(made->box_edge(0), left);
    // The map screen shows a target's line: the scripts put the map's player and a target of the
    // save on one cell, where the navigator starts when the quick map opens, and Select picks it.
    ASSERT_EQ(call("f.map_player_move(2, 3)"), "True");
    save_data().write_string("Targets", "Hermit", "2,3,0,Hermit,Riddle");
    call("f.map_target_refresh()");
    ASSERT_NO_FATAL_FAILURE(open_map_screen());
    press("Select");
    game->pass();
    release("Select");
    for (int pass = 0; pass < 30 && !frame().flag_is_set(group_map_screen_text); ++pass)
        game->pass();
    ASSERT_TRUE(frame().flag_is_set(group_map_screen_text));
    lay_out_box();
    box->set_direction(2);
    made = picture("Vista");
    frame().loop_create_map_dialog_image();
    EXPECT_EQ(made->x, 500);
}

TEST_F(DialogPictures, TheChosenOptionsBecomeAListOfIntegers)
{
    // Outside the dialog's options nothing is appended.
    set_string(box, DialogBackground_136::chosen_options, "3");
    const double outside = make_python_list_handle();
    frame().global_values->set(GlobalValue::scratch_a, outside);
    frame().run_fast_loop(FastLoop::selected_option_list, 1, [this] { frame().loop_selected_option_list(); });
    EXPECT_EQ(PythonInterpreter::to_std_string(handle_from_number(outside)), "[]");
    release_python_handle(outside);

    // The first line's option is chosen.
    ASSERT_NO_FATAL_FAILURE(open_dialog("Hermit", "Riddle", group_dialog_popup));
    press("Select");
    game->pass();
    release("Select");
    ASSERT_TRUE(frame().flag_is_set(group_dialog_options));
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
}

TEST_F(DialogPictures, ClosingTheMapScreenClearsPicturesAndSpeechLetters)
{
    lay_out_box();
    DialogImage_150* made = picture("Signpost");
    create_text_job(frame(), 10, 10, 2, "Hi", 190, speak_text_tag);
    frame().loop_blit_text();
    frame().loop_clear_inventory_text();  // the map screen is closed: nothing happens
    EXPECT_FALSE(made->destroying);
    EXPECT_FALSE(portrait->destroying);
    for (FrameObject* letter : tagged_letters(frame(), speak_text_tag))
        EXPECT_FALSE(letter->destroying);

    ASSERT_NO_FATAL_FAILURE(open_map_screen());
    lay_out_box();
    made = picture("Signpost");
    create_text_job(frame(), 10, 10, 2, "Hi", 190, speak_text_tag);
    frame().loop_blit_text();
    create_text_job(frame(), 10, 40, 2, "Ok", 190, "Inventory Description");
    frame().loop_blit_text();
    frame().loop_clear_inventory_text();
    EXPECT_TRUE(made->destroying);
    EXPECT_TRUE(portrait->destroying);
    for (FrameObject* letter : tagged_letters(frame(), speak_text_tag))
        EXPECT_TRUE(letter->destroying);
    for (FrameObject* letter : tagged_letters(frame(), "Inventory Description"))
        EXPECT_FALSE(letter->destroying);
}

}  // namespace
