// A fixture for the sound events: a room of the test's own in play, with no music and no
// ambiance of its own, so every pass runs the music, ambiance and modifier events and the emitter
// chain, and the channels are read back from the sound manager. The player's settings file holds
// full sound, music and ambiance volumes when the game starts, so that the volume holders, which
// the game start sets from it, leave every channel as mixed; the sound list has a definition that
// plays the three-second wind loop of the sound bank.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/media.h"
#include "engine/core/paths.h"
#include "engine/data/array_object.h"
#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_world.h"

class SoundEventsTest : public RoomPlayTest
{
protected:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    void write_world() override
    {
        RoomPlayTest::write_world();
        ASSERT_NO_FATAL_FAILURE(store_sound_settings(stored_sound_settings()));
        edit_ini_file(world, "World/Sounds/Sounds.ini", [](INI& sounds) {
            sounds.write_string("Long Sound", "Sound 0", "Ambiance 0");
            sounds.write_string("Long Sound", "Volume", "80");
        });
    }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure() || !start_in_set_up)
            return;
        expect_stored_sound_settings();
    }
    void expect_stored_sound_settings()
    {
        for (const auto& [key, value] : stored_sound_settings())
            ASSERT_EQ(ini(SettingsIni_192::type_id).read_string("Sound", key, ""), value) << key;
        ASSERT_NE(frame().media, nullptr);
    }

    // The keys of the group "Sound" that the player's settings hold instead of the platform's defaults.
    virtual Settings stored_sound_settings() const
    {
        return {{"Sound Volume", "100"}, {"Music Volume", "100"}, {"Ambiance Volume", "100"}};
    }

    void passes(int n)
    {
        for (int k = 0; k < n; ++k)
            game->pass();
    }
    Media& media() { return *frame().media; }
    // Channels counted from 1, as the emitters count them.
    SoundChannel& channel(int number) { return *media().channel(number - 1); }
    ArrayObject& array() { return static_cast<ArrayObject&>(first(SoundSystemArray_164::type_id)); }
    double row(int channel_number, int column) { return array().get(column, channel_number - 1); }
    FrameObject& variables() { return first(SoundSystemVariablesConstants_165::type_id); }

    // A new emitter of the type with its sound and the values given by their names.
    template <typename Type>
    Type* emitter(const std::string& sound, const std::vector<std::pair<int, double>>& values = {})
    {
        Type* made = place<Type>(0, 0, 2);
        set_string(made, Type::sound, sound);
        for (auto [index, value] : values)
            set_value(made, index, value);
        return made;
    }
    template <typename Type>
    std::size_t count()
    {
        return frame().instances_of(Type::type_id).size();
    }

private:
    // The settings file of the world's save folder (the world is portable), which the start-up
    // frame loads rather than writing the platform's defaults.
    void store_sound_settings(const Settings& sound)
    {
        const std::string platform = get_platform_name();
        INI settings("Settings", 0, 0, 0);
        ASSERT_EQ(settings.load_string(world.read("Data/Default Settings/" + platform + ".ini"), false), 0);
        for (const auto& [key, value] : sound)
            settings.write_string("Sound", key, value);
        std::ostringstream text;
        settings.write_text(text);
        world.write("Settings/Settings - " + platform + ".ini", text.str());
    }
};
