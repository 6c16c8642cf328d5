// The settings menu: moving its cursors, opening and leaving its pages, and the settings that the
// option pages change and save to the user settings file.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/data/ini_object.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/settings_menu.h"
#include "tests/game/events/interface/overlay_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

// Fixture whose SetUp leaves the menu open with the main cursor on its first entry, at y 64. Each
// test counts its key presses from that state, so a change to what SetUp does shifts every cursor
// path below.
class SettingsMenu : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lookups below would run on a game that may not have started.
        if (HasFatalFailure())
            return;
        main_cursor = first_instance<MainMenuSelector_240>(frame());
        pages_cursor = first_instance<SettingsSelector_241>(frame());
        options_cursor = first_instance<SubSettingsSelector_242>(frame());
        settings = first_instance<SettingsIni_192>(frame());
        // Built from the game's own strings, so the tests read the same file that the menu saves
        // to.
        settings_file = game->strings().get(GlobalString::save_folder) + "/Settings - " +
            game->strings().get(GlobalString::platform_name) + ".ini";
        tick({}, {{SettingsInputVariables_247::open_close, 1}});  // opens the menu
    }

    // Runs one tick with a single input set. For up_down the sign is the direction, 1 down and -1
    // up; select and open_close use the default 1.
    void press(int menu_key_index, double value = 1) { tick({}, {{menu_key_index, value}}); }
    std::string saved_settings()
    {
        // The file is opened afresh on each call, so the result reflects the latest save. A
        // missing file gives an empty text.
        std::ifstream file(settings_file);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Opens an option page from the page list (the cursor on its line).
    void open_option_page(int page_line)
    {
        // Relies on the main cursor still being on the first entry, so a test calls this before it
        // moves anything.
        press(SettingsInputVariables_247::up_down, 1);  // to "Settings"
        press(SettingsInputVariables_247::select);
        while (pages_cursor->y < page_line)
            press(SettingsInputVariables_247::up_down, 1);
        press(SettingsInputVariables_247::select);
        tick();  // the page's first tick clears the Select that opened it
    }

    FrameObject* main_cursor = nullptr;
    FrameObject* pages_cursor = nullptr;
    FrameObject* options_cursor = nullptr;
    INI* settings = nullptr;
    std::string settings_file;
};

// One input both opens and closes the menu. The groups are checked right after the opening tick,
// so a press handled twice in that tick would show up as a closed menu.
TEST_F(SettingsMenu, OpeningPausesTheRoomAndTheOpeningPressDoesNotCloseIt)
{
    EXPECT_TRUE(on(group_settings_menu));
    EXPECT_FALSE(on(group_in_room_play));
    EXPECT_TRUE(layer_shown(settings_layer));
    EXPECT_EQ(main_cursor->direction, 0);
}

TEST_F(SettingsMenu, TheCursorMovesBetweenEntriesAndPagesOpenAndClose)
{
    // One step of a single walk through the menu. The rows share one menu and each starts where
    // the one before it ended, so they can't be reordered or run alone.
    struct Step {
        const char* name;
        int key;
        double value;
        Frame3Group page;  // the group that is on afterwards
        bool page_list_cursor;  // else the main menu's
        int cursor_y;
    } steps[] = {
        {"up on the first entry", SettingsInputVariables_247::up_down, -1, group_settings_main_menu, false, 64},
        {"down", SettingsInputVariables_247::up_down, 1, group_settings_main_menu, false, 80},
        {"down to Exit", SettingsInputVariables_247::up_down, 1, group_settings_main_menu, false, 96},
        {"down on the last entry", SettingsInputVariables_247::up_down, 1, group_settings_main_menu, false, 96},
        {"up", SettingsInputVariables_247::up_down, -1, group_settings_main_menu, false, 80},
        {"select Settings", SettingsInputVariables_247::select, 1, group_settings_main_page, true, 128},
        {"down in the page list", SettingsInputVariables_247::up_down, 1, group_settings_main_page, true, 144},
        {"up in the page list", SettingsInputVariables_247::up_down, -1, group_settings_main_page, true, 128},
        {"up off the page list", SettingsInputVariables_247::up_down, -1, group_settings_main_menu, false, 80},
        {"select Settings again", SettingsInputVariables_247::select, 1, group_settings_main_page, true, 128},
        {"the menu key goes one level up", SettingsInputVariables_247::open_close, 1, group_settings_main_menu, false,
         80},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        press(step.key, step.value);
        tick();  // a page switched on after its place in the list runs from the next tick
        EXPECT_TRUE(on(step.page));
        // Checks that the other group is off as well, since two pages left on together would both
        // react to the next key.
        for (Frame3Group page : {group_settings_main_menu, group_settings_main_page})
            if (page != step.page) {
                EXPECT_FALSE(on(page));
            }
        // Main entries lie 16 apart at 64, 80 and 96, and the page list starts at 128. Closing the
        // list brings back the main cursor at 80, the "Settings" line it was left on.
        FrameObject* cursor = step.page_list_cursor ? pages_cursor : main_cursor;
        EXPECT_EQ(cursor->y, step.cursor_y);
        EXPECT_EQ(cursor->direction, 0) << "the cursor of the open page takes the input";
    }
    // The last step closed the page list, so its cursor must be hidden and back on the first line,
    // where the next opening expects it.
    EXPECT_FALSE(pages_cursor->visible);
    EXPECT_EQ(pages_cursor->y, 128) << "parked at home";
}

TEST_F(SettingsMenu, ReturnToGameOrTheMenuKeyOnTheMainMenuResumesTheRoom)
{
    // The first round uses the menu that SetUp opened, with the cursor on the first entry, so
    // Select means returning to the game. That round closes the menu, which is why the second has
    // to open it again.
    for (int key : {SettingsInputVariables_247::select, SettingsInputVariables_247::open_close}) {
        if (key == SettingsInputVariables_247::open_close)
            tick({}, {{SettingsInputVariables_247::open_close, 1}});  // opens it again
        press(key);
        EXPECT_FALSE(on(group_settings_menu));
        EXPECT_TRUE(on(group_in_room_play));
        EXPECT_FALSE(layer_shown(settings_layer));
        // Reads that name no group use the current one, so closing the menu has to leave
        // "Controls" selected for the game.
        EXPECT_EQ(settings->current_group, "Controls");
    }
}

TEST_F(SettingsMenu, ExitOutsideTheDefaultGameWarnsAndOpensTheChapterSelect)
{
    FrameObject* warning = first_instance<LosingProgress_251>(frame());
    game->values().set(GlobalValue::default_world_mode, 0);
    // The first press goes from 64 to 80, where the warning must still be hidden; the second
    // reaches 96, the Exit entry, which shows it.
    press(SettingsInputVariables_247::up_down, 1);
    EXPECT_FALSE(warning->visible);
    press(SettingsInputVariables_247::up_down, 1);
    EXPECT_TRUE(warning->visible);
    press(SettingsInputVariables_247::select);
    // With default_world_mode at 0, Exit leads to the chapter select and the game keeps running.
    // The quit flag is set only by the second choice, made in that list.
    EXPECT_TRUE(on(group_chapter_select));
    EXPECT_FALSE(warning->visible);
    EXPECT_FALSE(frame().quit);
    press(SettingsInputVariables_247::up_down, 1);  // to "Exit Game"
    press(SettingsInputVariables_247::select);
    EXPECT_TRUE(frame().quit);
}

TEST_F(SettingsMenu, SelectCyclesAGeneralSettingAndSavesItAtOnce)
{
    // A stored value with its successor. "Sideways" is neither of the two known modes, so Select
    // must leave both the setting and the entry's text alone.
    struct Case {
        const char* stored;
        const char* stored_after;
        const char* shown;  // nullptr: the entry keeps its text
    } cases[] = {
        {"Windowed", "Full Screen", "Window Mode: Full Screen"},
        {"Full Screen", "Windowed", "Window Mode: Windowed"},
        {"Sideways", "Sideways", nullptr},
    };
    open_option_page(128);
    auto* window_mode = first_instance<WindowMode_219>(frame());
    press(SettingsInputVariables_247::up_down, 1);  // to "Window Mode"
    EXPECT_TRUE(first_instance<RestartTheGameForWindowModeChange_222>(frame())->visible);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case writes its own starting value, so it doesn't depend on what the case before it
        // stored.
        settings->write_string("General", "Window Mode", c.stored);
        // The marker text shows whether Select rewrote the entry; for the unknown mode it must
        // survive.
        window_mode->set_text("unchanged");
        press(SettingsInputVariables_247::select);
        EXPECT_EQ(settings->read_string("General", "Window Mode", ""), c.stored_after);
        EXPECT_EQ(window_mode->text, c.shown ? c.shown : "unchanged");
        if (c.shown) {
            // No tick runs between the press and this read, so the save must happen in the tick
            // that handles Select.
            EXPECT_THAT(saved_settings(), testing::HasSubstr(std::string("Window Mode=") + c.stored_after));
        }
    }
}

// The settings no longer fit on the disk: the change stands in the game, one line names the file,
// and the file keeps the settings saved before.
TEST_F(SettingsMenu, ASettingThatCannotBeSavedIsNamedAndTheFileKeepsItsLastSave)
{
    open_option_page(128);
    press(SettingsInputVariables_247::up_down, 1);  // to "Window Mode"
    const std::string saved = saved_settings();
    // Guards the last comparison: an empty or missing file would otherwise count as "unchanged".
    ASSERT_THAT(saved, testing::HasSubstr("Window Mode=Windowed"));
    // The 100000 characters push the settings past the 65536 byte limit set below, so the save is
    // certain to fail. This write goes to the store in memory, and the file is still the old one.
    settings->write_string("General", "Notes", std::string(100000, 'x'));
    const std::size_t printed_before = game->output().size();
    {
        // The inner block keeps the limit to the one press that has to fail; the checks after it
        // run without it.
        ScopedFileSizeLimit limit(65536);  // far more than one tick prints
        ASSERT_TRUE(limit.limited());
        press(SettingsInputVariables_247::select);
    }
    EXPECT_EQ(settings->read_string("General", "Window Mode", ""), "Full Screen");
    const std::string printed = game->output().substr(printed_before);
    EXPECT_THAT(printed, testing::HasSubstr("INI save failed (" + settings_file + "): File too large\n"));
    // The first and the last match are at the same place, so the message was printed exactly once.
    // The check above has already ruled out that both searches found nothing.
    EXPECT_EQ(printed.find("INI save failed"), printed.rfind("INI save failed")) << printed;
    EXPECT_EQ(saved_settings(), saved);
}

TEST_F(SettingsMenu, LeavingTheGeneralPageAppliesTheTutorialAndWaterEffect)
{
    // Both values are written to the store before the page opens, so what the game holds at the
    // end comes from the page and not from a key press on its entries.
    settings->write_string("General", "Tutorial", "Disabled");
    settings->write_string("General", "Graphics", "Normal");
    open_option_page(128);
    EXPECT_TRUE(on(group_settings_general));
    press(SettingsInputVariables_247::up_down, -1);  // up off the first entry
    tick();
    EXPECT_FALSE(on(group_settings_general));
    EXPECT_TRUE(on(group_settings_main_page));
    // Leaving the page copies the settings into the game's globals: the tutorial as its text, the
    // graphics as a number, where "Normal" gives 0.
    EXPECT_EQ(game->strings().get(GlobalString::tutorial), "Disabled");
    EXPECT_EQ(game->values().get(GlobalValue::high_quality_graphics), 0);
    EXPECT_FALSE(options_cursor->visible);
}

// The game starts with volumes of the test's own in the settings (a new settings file is made from
// the defaults).
class SettingsMenuVolumes : public SettingsMenu {
protected:
    void write_world() override
    {
        // The base class writes the world first, because the edit below changes a file that must
        // already be there.
        SettingsMenu::write_world();
        edit_ini_file(world, "Data/Default Settings/" + get_platform_name() + ".ini", [](INI& defaults) {
            defaults.write_string("Sound", "Music Volume", "40");
            // Without this key the game has to fall back to its own value, which the test expects
            // to be 100.
            defaults.delete_key("Sound", "Sound Volume");
        });
    }
};

TEST_F(SettingsMenuVolumes, HoldingLeftLowersAVolumeByOnePointPerTickDownToZero)
{
    // A knob stands one pixel right of the bar's start per volume point, so a volume of 40 is at
    // bar_x + 40.
    const int bar_x = first(VolumeBackground_243::type_id).x;
    const SelectionList knobs = type_instances<VolumeValue_244>(frame());
    // Knobs are told apart by row: 192 is the sound volume and 208 the music. The row must hold a
    // knob, as front() on an empty list is undefined.
    auto knob_at = [&](int y) { return at_y(knobs, y).front(); };
    EXPECT_EQ(knob_at(192)->x, bar_x + 100) << "no stored sound volume counts as 100";
    EXPECT_EQ(knob_at(208)->x, bar_x + 40);

    open_option_page(144);
    press(SettingsInputVariables_247::up_down, 1);  // to "Music"
    press(SettingsInputVariables_247::select);
    EXPECT_TRUE(on(group_settings_volume));
    tick();
    // Thirty ticks at one point each take the volume from 40 to 10. The knob, the stored setting
    // and the music object must then agree.
    for (int i = 0; i < 30; ++i)
        tick({}, {{SettingsInputVariables_247::left_right_held, -1}});
    EXPECT_EQ(knob_at(208)->x, bar_x + 10);
    EXPECT_EQ(settings->read_number("Sound", "Music Volume", -1), 10);
    EXPECT_EQ(value_of(first_instance<MusicVolume_210>(frame()), MusicVolume_210::volume_percent), 10);
    press(SettingsInputVariables_247::up_down, 1);  // Down does not end the adjustment
    EXPECT_TRUE(on(group_settings_volume));
    // Ten of these ticks bring the volume from 10 to 0, and the other twenty must change nothing.
    for (int i = 0; i < 30; ++i)
        tick({}, {{SettingsInputVariables_247::left_right_held, -1}});
    EXPECT_EQ(knob_at(208)->x, bar_x) << "no volume below 0";
    press(SettingsInputVariables_247::select);
    EXPECT_FALSE(on(group_settings_volume));
    EXPECT_THAT(saved_settings(), testing::HasSubstr("Music Volume=0"));
}

TEST_F(SettingsMenu, TheLayoutEntryShowsOrHidesTheAdvancedKeys)
{
    // Stored before the page opens, so the page starts in the simple layout with the advanced keys
    // hidden.
    settings->write_string("Controls", "Layout", "Simple");
    open_option_page(160);
    auto* jump = first_instance<Jump_232>(frame());
    auto* dampen = first_instance<Dampen_233>(frame());
    auto* hint = first_instance<PressRToReset_234>(frame());
    EXPECT_FALSE(jump->visible);
    press(SettingsInputVariables_247::select);
    EXPECT_EQ(settings->read_string("Controls", "Layout", ""), "Advanced");
    EXPECT_TRUE(jump->visible);
    EXPECT_TRUE(dampen->visible);
    // The reset hint sits two lines of 16 below the last advanced key. In the simple layout it
    // moves up to that key's own line, which is free while the key is hidden.
    EXPECT_EQ(hint->y, dampen->y + 32);
    press(SettingsInputVariables_247::select);
    EXPECT_FALSE(jump->visible);
    EXPECT_EQ(hint->y, dampen->y);
    EXPECT_THAT(saved_settings(), testing::HasSubstr("Layout=Simple"));
}

TEST_F(SettingsMenu, AKeyEntryTakesTheNextNamedKeyPressed)
{
    settings->write_string("Controls", "Layout", "Simple");
    open_option_page(160);
    auto* select_entry = first_instance<Select_223>(frame());
    press(SettingsInputVariables_247::up_down, 1);  // to "Select"
    press(SettingsInputVariables_247::select);
    EXPECT_TRUE(on(group_settings_key_names));
    // The validate group must be off during the wait, or an arrow key meant as the new binding
    // would also move the cursor.
    EXPECT_FALSE(on(group_settings_validate)) << "the arrow keys are awaited as keys";
    EXPECT_EQ(select_entry->text, select_entry->get_paragraph(0) + " <Press a key>");
    frame().last_key = 1;  // a key without a name: stored, and still awaiting
    tick();
    EXPECT_TRUE(on(group_settings_key_names));
    EXPECT_EQ(settings->read_string("Controls", "Select", ""), "1");
    // 'K' has the code 75: the entry shows the letter, while the file stores the number. It also
    // replaces the 1 stored by the nameless key.
    frame().last_key = 'K';
    tick();
    EXPECT_FALSE(on(group_settings_key_names));
    EXPECT_TRUE(on(group_settings_validate));
    EXPECT_TRUE(on(group_settings_keyboard_layout));
    EXPECT_EQ(select_entry->text, select_entry->get_paragraph(0) + " K");
    EXPECT_THAT(saved_settings(), testing::HasSubstr("Select=75"));
}

struct OptionPage {
    const char* name;
    int page_line;
    Frame3Group page;
    const int* entries;
};

class SettingsMenuOptionPage : public SettingsMenu, public testing::WithParamInterface<OptionPage> {
protected:
    bool any_entry_shown()
    {
        // True as soon as one entry of the page is visible; the entries are found through the
        // qualifier list in the parameter.
        return !kept(frame().qualifier_instances(GetParam().entries), [](FrameObject* e) { return e->visible; }).empty();
    }
};

TEST_P(SettingsMenuOptionPage, UpOffTheFirstEntryClosesThePageAndHidesItsEntries)
{
    open_option_page(GetParam().page_line);
    ASSERT_TRUE(on(GetParam().page));
    // Without this check, the final one would also pass on a page whose entries had not been shown
    // at all.
    ASSERT_TRUE(any_entry_shown());
    press(SettingsInputVariables_247::up_down, -1);
    tick();
    EXPECT_FALSE(on(GetParam().page));
    EXPECT_TRUE(on(group_settings_main_page));
    EXPECT_EQ(pages_cursor->direction, 0) << "the page list takes the input again";
    EXPECT_FALSE(options_cursor->visible);
    EXPECT_FALSE(any_entry_shown());
}

// The name becomes part of the test's name, so googletest requires it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, SettingsMenuOptionPage,
                         testing::Values(OptionPage{"volume", 144, group_settings_volume_value, volume_labels},
                                         OptionPage{"keyboard", 160, group_settings_keyboard_layout, keyboard_texts}),
                         [](const testing::TestParamInfo<OptionPage>& info) { return std::string(info.param.name); });

}  // namespace
