/*
 * Checks how INI objects pass their data on through one process-wide store. Binding an object to a
 * key gives it a copy of the entry under that key, creating an empty entry if there is none. Reads
 * and writes then touch the object's own copy, and its destruction puts that copy into the store,
 * where the next object bound to the key finds it.
 */
#include "engine/data/shared_ini_store.h"

#include <gtest/gtest.h>

#include "engine/core/frame.h"
#include "engine/data/ini_object.h"
#include "tests/support/temp_dir.h"

namespace {

// Every test uses keys of its own: the store lives as long as the process.
TEST(SharedIniStore, WhatOneFrameLoadedIsThereInTheNext)
{
    TempDir dir;
    dir.write("Settings.ini", "[General]\nVolume=80\n");
    const std::string key = "Store lifecycle settings";

    Frame startup("Start", 930, 524, Color(), 0, nullptr);
    startup.add_layer(1.0, 1.0, true);
    auto* loader = new INI("Settings.ini", 0, 0, 5);
    loader->bind_store(key);
    startup.add_object(loader, 0);
    testing::internal::CaptureStdout();
    loader->load_file(dir / "Settings.ini", false, false);
    testing::internal::GetCapturedStdout();
    // This sets the loader's current group, so the empty group found in the second object below
    // shows that the store does not carry it over.
    loader->set_group("General");
    loader->write_string("General", "Changed", "yes");
    startup.reset();  // the frame ends: its objects hand their data to the store

    INI game_settings("Settings.ini", 0, 0, 179);
    game_settings.bind_store(key);
    EXPECT_EQ(game_settings.read_string("General", "Volume", ""), "80");
    EXPECT_EQ(game_settings.read_string("General", "Changed", ""), "yes");
    EXPECT_EQ(game_settings.current_group, "");  // the current group is the object's own
    EXPECT_EQ(game_settings.store_key, key);
}

TEST(SharedIniStore, LiveObjectsOfOneKeyHoldSeparateCopiesAndTheLastDestroyedWins)
{
    const std::string key = "Store two objects";
    // Plain pointers let the test choose the order in which the two objects are destroyed.
    auto* first = new INI("First", 0, 0, 1);
    first->bind_store(key);
    auto* second = new INI("Second", 0, 0, 2);
    second->bind_store(key);

    first->write_string("G", "k", "first");
    EXPECT_FALSE(second->key_exists("G", "k"));
    second->write_string("G", "k", "second");

    delete first;
    EXPECT_EQ(SharedIniStore::instance().entry(key)["G"]["k"], "first");
    delete second;
    EXPECT_EQ(SharedIniStore::instance().entry(key)["G"]["k"], "second");
}

TEST(SharedIniStore, BindingMakesAnEmptyEntryAndUnboundObjectsLeaveNothing)
{
    const std::string key = "Store new key";
    EXPECT_FALSE(SharedIniStore::instance().contains(key));
    {
        INI bound("Bound", 0, 0, 1);
        bound.bind_store(key);
        EXPECT_TRUE(SharedIniStore::instance().contains(key));
        EXPECT_TRUE(bound.data.empty());
    }
    {
        // The object's name is the very key looked up below, which shows that a name alone does
        // not serve as a store key.
        INI unbound("Store unbound object", 0, 0, 1);
        unbound.write_string("G", "k", "v");
    }
    EXPECT_FALSE(SharedIniStore::instance().contains("Store unbound object"));
    EXPECT_TRUE(SharedIniStore::instance().entry(key).empty());
}

}  // namespace
