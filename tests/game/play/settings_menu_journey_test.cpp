// The pause menu as a player goes through it in the demo world: Escape opens it, the menu keys
// open each page and Escape goes back. Every page shows its own entries under those of the levels
// that led to it, and nothing of the other pages, so no two pages print over each other. What the
// pages change reaches the game: a volume marker moves the music as it goes and the key that
// leaves it keeps it; the general page's switches show or hide what they name; full screen is
// kept for the next start.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/media.h"
#include "engine/core/layer.h"
#include "engine/data/python_bridge.h"
#include "engine/objects/active.h"
#include "engine/objects/text.h"
#include "game/events/event_list/event_objects.h"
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
            play_->press_menu_keys(step.keys);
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

// The channel that the demo's music plays on.
constexpr int music_channel = 8;

struct KeepingKey {
    const char* name;
    const char* key;  // a menu key
};

void PrintTo(const KeepingKey& key, std::ostream* out) { *out << key.name; }

class VolumeKeptBy : public SettingsMenuJourney, public testing::WithParamInterface<KeepingKey> {};

// Enter on the Music line takes its marker; each tick of Left held lowers it by one, and the music
// plays softer in that same tick, while the settings file still holds the old volume until the key
// keeps the new one.
TEST_P(VolumeKeptBy, TheMusicFollowsTheMarkerAndTheKeyKeepsTheNewVolume)
{
    start_playing();
    ASSERT_FALSE(HasFatalFailure());
    const auto music_volume = [&] { return play_->game_frame().media->channel(music_channel)->volume; };
    double heard = music_volume();
    const auto steady = [&] {
        const double before = heard;
        heard = music_volume();
        return heard == before && heard > 0;
    };
    ASSERT_TRUE(play_->tick_until(steady, 600)) << "the music never came in fully";
    const int stored = std::stoi(play_->stored_setting("Sound", "Music Volume"));

    play_->press_menu_keys({"Open and Close", "Down", "Select", "Down", "Select", "Down", "Select"});
    ASSERT_TRUE(play_->group_on(group_settings_volume)) << "the Music line's marker was not taken";
    constexpr int held_ticks = 10;
    const int left = play_->menu_key("Left");
    play_->hold(left);
    for (int tick = 0; tick < held_ticks; ++tick) {
        const double louder = music_volume();
        play_->tick();
        EXPECT_LT(music_volume(), louder) << "the music did not follow the marker in tick " << tick;
    }
    play_->release(left);
    EXPECT_EQ(play_->stored_setting("Sound", "Music Volume"), std::to_string(stored)) << "stored before it was kept";

    play_->press_menu_keys({GetParam().key});
    EXPECT_EQ(play_->stored_setting("Sound", "Music Volume"), std::to_string(stored - held_ticks));
    EXPECT_TRUE(play_->group_on(group_settings_volume_value)) << "not back to choosing a line";
    EXPECT_FALSE(play_->group_on(group_settings_volume));
}

INSTANTIATE_TEST_SUITE_P(Keys, VolumeKeptBy,
                         testing::Values(KeepingKey{"Enter", "Select"}, KeepingKey{"Up", "Up"},
                                         KeepingKey{"Esc", "Open and Close"}),
                         [](const testing::TestParamInfo<KeepingKey>& info) { return std::string(info.param.name); });

std::size_t count_shown(const SelectionList& objects)
{
    return std::count_if(objects.begin(), objects.end(), [](FrameObject* object) { return object->visible; });
}

// A switch of the general page, by its line below Tutorial (the page's first), and the objects of
// the room it shows while it is on.
struct GeneralSwitch {
    const char* name;
    const char* key;  // in the settings file's [General]
    int line;
    std::function<std::size_t(Frame3&)> shown;
};

void PrintTo(const GeneralSwitch& entry, std::ostream* out) { *out << entry.name; }

class SwitchedOff : public SettingsMenuJourney, public testing::WithParamInterface<GeneralSwitch> {};

// A new game shows it; switched off in the menu, it is gone once the game plays again.
TEST_P(SwitchedOff, WhatTheSwitchShowsIsGoneOnceTheGamePlaysAgain)
{
    const GeneralSwitch& entry = GetParam();
    start_playing();
    ASSERT_FALSE(HasFatalFailure());
    const auto shown = [&] { return entry.shown(play_->game_frame()); };
    ASSERT_TRUE(play_->tick_until([&] { return shown() > 0; }, 120)) << "not shown in a new game";
    play_->press_menu_keys({"Open and Close", "Down", "Select", "Select"});
    for (int line = 0; line < entry.line; ++line)
        play_->press_menu_keys({"Down"});
    play_->press_menu_keys({"Select"});
    EXPECT_EQ(play_->stored_setting("General", entry.key), "Disabled");
    play_->press_menu_keys({"Open and Close", "Open and Close", "Open and Close"});
    ASSERT_TRUE(play_->group_on(group_in_room_play));
    EXPECT_EQ(shown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    GeneralPage, SwitchedOff,
    testing::Values(GeneralSwitch{"EdgeLines", "Edge Lines", 2,
                                  [](Frame3& frame) {
                                      return count_shown(type_instances<TopEdgeMarker_198>(frame)) +
                                             count_shown(type_instances<LeftEdgeMarker_199>(frame)) +
                                             count_shown(type_instances<BottomEdgeMarker_200>(frame)) +
                                             count_shown(type_instances<RightEdgeMarker_201>(frame));
                                  }},
                    // The key hint above Quobb: a new game's first shows Right.
                    GeneralSwitch{"Tutorial", "Tutorial", 0,
                                  [](Frame3& frame) { return count_shown(type_instances<ControlHint_197>(frame)); }}),
    [](const testing::TestParamInfo<GeneralSwitch>& info) { return std::string(info.param.name); });

// The cascade's water, and the shimmer drawn over it in high quality.
constexpr int water_animation = 12, water_effect_animation = 13;
constexpr int cascade_x = 3, before_the_basin = 2, floor_row = 15;

class WaterEffect : public ResumedPlay {
protected:
    std::size_t water_of_animation(int animation) const
    {
        const SelectionList water = type_instances<WaterObjects_73>(play_->game_frame());
        return std::count_if(water.begin(), water.end(), [animation](FrameObject* object) {
            return static_cast<Active*>(object)->is_animation(animation);
        });
    }
    void walk_until_playing_in(const char* control, const std::string& room)
    {
        const int key = play_->control_key(control);
        play_->hold(key);
        ASSERT_TRUE(play_->tick_until([&] { return play_->room() == room && play_->playing(); }, 300)) << room;
        play_->release(key);
    }
};

// A room's water gets its effect as the room loads: switched to Normal, the cascade's water comes
// without it once the cascade is entered again.
TEST_F(WaterEffect, SwitchedToNormalTheWaterOfARoomEnteredLaterHasNone)
{
    ASSERT_NO_FATAL_FAILURE(play_at(cascade_x, before_the_basin, floor_row));
    EXPECT_GT(water_of_animation(water_effect_animation), 0u) << "no effect in a new game";
    play_->press_menu_keys({"Open and Close", "Down", "Select", "Select", "Down", "Down", "Down", "Select"});
    EXPECT_EQ(play_->stored_setting("General", "Graphics"), "Normal");
    play_->press_menu_keys({"Open and Close", "Open and Close", "Open and Close"});
    ASSERT_TRUE(play_->group_on(group_in_room_play));
    ASSERT_NO_FATAL_FAILURE(walk_until_playing_in("Left", "2,0"));
    ASSERT_NO_FATAL_FAILURE(walk_until_playing_in("Right", "3,0"));
    EXPECT_GT(water_of_animation(water_animation), 0u);
    EXPECT_EQ(water_of_animation(water_effect_animation), 0u);
}

// Full screen takes effect when the window opens: choosing it stores it, and the menu says to
// start the game again.
TEST_F(SettingsMenuJourney, FullScreenIsStoredAndTheMenuSaysToStartAgain)
{
    start_playing();
    ASSERT_FALSE(HasFatalFailure());
    play_->press_menu_keys({"Open and Close", "Down", "Select", "Select", "Down", "Select"});
    EXPECT_EQ(play_->stored_setting("General", "Window Mode"), "Full Screen");
    Frame3& frame = play_->game_frame();
    EXPECT_THAT(first_instance<WindowMode_219>(frame)->text, testing::HasSubstr("Full Screen"));
    auto* restart_hint = first_instance<RestartTheGameForWindowModeChange_222>(frame);
    EXPECT_TRUE(restart_hint->visible);
    EXPECT_EQ(restart_hint->text, "Restart the game for Window Mode to update");
}

}  // namespace
