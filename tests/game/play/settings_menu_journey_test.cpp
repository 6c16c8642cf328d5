// The pause menu as a player goes through it in the demo world: Escape opens it, the menu keys
// open each page and Escape goes back. Every page shows its own entries under those of the levels
// that led to it, and nothing of the other pages, so no two pages print over each other.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/data/python_bridge.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/overlay_objects.h"
#include "tests/game/play/play_session.h"

namespace {

using Entries = std::set<std::string>;

Entries operator+(Entries shown, const Entries& more)
{
    shown.insert(more.begin(), more.end());
    return shown;
}

// What each page shows, by the entries' names.
const Entries pause_page = {"Return to Game", "Settings", "Exit"};
const Entries settings_page = pause_page + Entries{"General Settings", "Volume Settings", "Keyboard Settings"};
const Entries general_page = settings_page + Entries{"Tutorial", "Window Mode", "Edge Lines", "Graphics Quality"};
const Entries volume_page = settings_page + Entries{"Sound", "Music", "Ambiance", "Out of Focus Volume"};
// The demo world's keys have the simple layout: no Jump and Dampen, and the reset hint stays
// hidden while the cursor is on the layout.
const Entries keyboard_page = settings_page + Entries{"Layout",    "Select",    "Left",      "Right", "Up",
                                                      "Down",      "Transform", "Inventory", "Quick Map", "Power"};
const Entries exit_chosen = pause_page + Entries{"Losing Progress"};
const Entries exit_question = pause_page + Entries{"Chapter Select", "Exit Game"};

// The texts that the menu's layer shows now, by name; none while the layer is hidden.
Entries shown_entries(PlaySession& play)
{
    Entries shown;
    const Layer& menu = *play.game_frame().layers[settings_layer];
    if (!menu.visible)
        return shown;
    for (FrameObject* object : menu.instances)
        if (object->visible && dynamic_cast<Text*>(object))
            shown.insert(object->name);
    return shown;
}

struct Step {
    const char* name;
    std::vector<const char*> keys;  // menu keys, pressed one after the other
    Entries shown;
};

class SettingsMenuJourney : public testing::Test {
protected:
    void TearDown() override { report_trace(play_->trace()); }
    void start_playing()
    {
        play_ = std::make_unique<PlaySession>(world_.root());
        ASSERT_TRUE(play_->tick_until([&] { return play_->playing(); }, 300)) << "the first room never became playable";
    }
    void walk_through(const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            for (const char* key : step.keys) {
                play_->tap(play_->menu_key(key));
                play_->ticks(3);
            }
            EXPECT_EQ(shown_entries(*play_), step.shown);
        }
    }

    WorldFolder world_;
    std::unique_ptr<PlaySession> play_;
};

TEST_F(SettingsMenuJourney, EveryPageShowsOnlyItsOwnEntries)
{
    start_playing();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(shown_entries(*play_), testing::IsEmpty()) << "the menu is closed while the room plays";
    walk_through({
        {"pause", {"Open and Close"}, pause_page},
        {"settings", {"Down", "Select"}, settings_page},
        {"general", {"Select"}, general_page},
        {"back from general", {"Open and Close"}, settings_page},
        {"volume", {"Down", "Select"}, volume_page},
        {"back from volume", {"Open and Close"}, settings_page},
        {"keyboard", {"Down", "Select"}, keyboard_page},
        {"back from keyboard", {"Open and Close"}, settings_page},
        {"back to pause", {"Open and Close"}, pause_page},
        {"back to the room", {"Open and Close"}, {}},
    });
    EXPECT_TRUE(play_->group_on(group_in_room_play));
}

// Exit asks first where leaving would lose progress: in a game that is not the world's own, which
// a world's script starts by game_load (here in a mode of the demo world's adventure).
TEST_F(SettingsMenuJourney, TheExitQuestionShowsOnlyItsOwnEntries)
{
    world_.write("World/Default Saves/Trial.ini", world_.read("World/Default Saves/Red.ini"));
    start_playing();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(exec_python("import interface.functions\n"
                            "interface.functions.game_load('Trial', 'Red')\n"));
    const auto playing_the_trial = [&] {
        return play_->playing() && play_->run().strings().get(GlobalString::game_mode) == "Trial";
    };
    ASSERT_TRUE(play_->tick_until(playing_the_trial, 300)) << "the game in the other mode never became playable";
    walk_through({
        {"pause", {"Open and Close"}, pause_page},
        {"exit chosen", {"Down", "Down"}, exit_chosen},
        {"the exit question", {"Select"}, exit_question},
        {"back to pause, exit still chosen", {"Open and Close"}, exit_chosen},
        {"settings chosen", {"Up"}, pause_page},
        {"settings", {"Select"}, settings_page},
        {"back to pause", {"Open and Close"}, pause_page},
        {"back to the room", {"Open and Close"}, {}},
    });
    EXPECT_FALSE(play_->game_frame().quit);
}

}  // namespace
