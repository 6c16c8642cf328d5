/*
 * Checks the INI object that sits on top of the parser: loading and merging, reads with a default,
 * access by position, writes, deletion, and search by wildcard. Its state is a sorted map of
 * groups, plus a current group that the "current" variants use in place of a named one. Several
 * tests fix side effects that callers can see, above all which operations create a missing group
 * and which leave the data alone. Loads print to standard output, so tests capture it, either to
 * compare the messages or to keep them out of the test log.
 */
#include "engine/data/ini_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/data/wildcard.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class IniObject : public testing::Test {
protected:
    INI ini{"Savedata", 10, 20, 74};
};

TEST_F(IniObject, ConstructionGivesAnEmptyUnboundObjectWithAlterables)
{
    EXPECT_EQ(ini.name, "Savedata");
    EXPECT_EQ(ini.x, 10);
    EXPECT_EQ(ini.type_id, 74);
    EXPECT_TRUE(ini.data.empty());
    EXPECT_TRUE(ini.store_key.empty());
    EXPECT_FALSE(ini.read_only);
    ASSERT_NE(ini.values, nullptr);
    ASSERT_NE(ini.strings, nullptr);
}

// The two files try three cases: k repeated inside one file keeps 1, the merging load does not
// replace it with 3, and the new key and the new group are added.
TEST_F(IniObject, FirstOccurrenceWinsAndMergesOnlyAddNewKeys)
{
    TempDir dir;
    dir.write("first.ini", "[G]\nk=1\nk=2\n");
    dir.write("second.ini", "[G]\nk=3\nnew=4\n[H]\nh=5\n");
    // GoogleTest allows only one capture of standard output at a time, so each one has to be ended
    // by GetCapturedStdout before the next begins.
    CaptureStdout();
    EXPECT_EQ(ini.load_file(dir / "first.ini", false, false), 0);
    EXPECT_EQ(ini.load_file(dir / "second.ini", false, true), 0);
    GetCapturedStdout();
    EXPECT_EQ(ini.read_string("G", "k", ""), "1");
    EXPECT_EQ(ini.read_string("G", "new", ""), "4");
    EXPECT_EQ(ini.read_string("H", "h", ""), "5");
}

// The three loads run on one object, so each also shows what the previous one left behind. A bad
// line does not undo the load: b comes after the broken line and is still there.
TEST_F(IniObject, LoadMessagesAndGoodLinesKept)
{
    TempDir dir;
    dir.write("bad.ini", "[G]\na=1\nbroken\nb=2\n");
    const std::string bad = dir / "bad.ini", missing = dir / "missing.ini";

    CaptureStdout();
    EXPECT_EQ(ini.load_file(bad, true, false), 3);
    EXPECT_EQ(GetCapturedStdout(),
              "Loading " + bad + " (Savedata)\nINI load failed (" + bad + ") with code 3\n");
    EXPECT_EQ(ini.read_string("G", "b", ""), "2");
    EXPECT_TRUE(ini.read_only);
    EXPECT_EQ(ini.file_name, bad);

    CaptureStdout();
    EXPECT_EQ(ini.load_file(missing, false, false), -1);
    EXPECT_EQ(GetCapturedStdout(),
              "Loading " + missing + " (Savedata)\nINI load failed (" + missing + ") with code -1\n");
    // A load that does not merge drops the old data even when the file is missing; compare the
    // merging load in the next test.
    EXPECT_TRUE(ini.data.empty());

    CaptureStdout();
    EXPECT_EQ(ini.load_string("[S]\nx=1\n\noops", false), 4);
    EXPECT_EQ(GetCapturedStdout(), "INI load failed with code 4\n");
    EXPECT_EQ(ini.read_string("S", "x", ""), "1");
    EXPECT_EQ(ini.file_name, missing);  // a text load leaves the file name alone
}

TEST_F(IniObject, MergingLoadOfMissingFileKeepsData)
{
    TempDir dir;
    ini.write_string("G", "k", "v");
    CaptureStdout();
    ini.load_file(dir / "missing.ini", false, true);
    GetCapturedStdout();
    EXPECT_EQ(ini.read_string("G", "k", ""), "v");
}

// The first path differs from the real one in letter case and uses backslashes, yet finds the
// file. The second load merges, so Bell survives it, and it creates the folders although there is
// no file to read.
TEST_F(IniObject, LoadResolvesThePathAndCreatesMissingFolders)
{
    TempDir dir;
    dir.write("World/Sounds/Sounds.ini", "[Files]\nBell=bell.wav\n");
    CaptureStdout();
    ini.load_file((dir / "world\\SOUNDS\\sounds.ini"), false, false);
    ini.load_file(dir / "new/folder/absent.ini", false, true);
    GetCapturedStdout();
    EXPECT_EQ(ini.read_string("Files", "Bell", ""), "bell.wav");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/folder"));
}

// Operations that must never create a group or a key, each run against a missing group.
TEST_F(IniObject, ReadsNeverCreate)
{
    const std::vector<std::function<void(INI&)>> reads = {
        [](INI& o) { o.read_string("Missing", "k", ""); },
        [](INI& o) { o.read_current_string("k", ""); },
        [](INI& o) { o.read_number("Missing", "k", 0); },
        [](INI& o) { o.read_current_number("k", 0); },
        [](INI& o) { o.read_list_element("Missing", "k", 0, ""); },
        [](INI& o) { o.key_exists("Missing", "k"); },
        [](INI& o) { o.current_key_exists("k"); },
        [](INI& o) { o.group_exists("Missing"); },
        [](INI& o) { o.group_name(0); },
        [](INI& o) { o.key_name_at("Missing", 0); },
        [](INI& o) { o.key_value_at("Missing", 0); },
        [](INI& o) { o.current_key_name_at(0); },
        [](INI& o) { o.current_key_value_at(0); },
        [](INI& o) { o.set_group("Other"); },
        [](INI& o) { o.delete_group("Missing"); },
    };
    // The current group is the missing one as well, so the variants without a group argument are
    // tested against the same gap. It is set again after each operation because set_group("Other")
    // moves it.
    ini.set_group("Missing");
    for (std::size_t i = 0; i < reads.size(); ++i) {
        reads[i](ini);
        EXPECT_TRUE(ini.data.empty()) << "operation " << i;
        ini.set_group("Missing");
    }
}

// The counterpart of ReadsNeverCreate: asking for a count, or deleting a key, adds the group,
// which then shows up in the written text. Callers that must leave the data unchanged should ask
// group_exists first.
TEST_F(IniObject, KeyCountsAndKeyDeletionCreateTheGroup)
{
    const std::vector<std::function<void(INI&)>> creators = {
        [](INI& o) { EXPECT_EQ(o.key_count("Missing"), 0); },
        [](INI& o) { EXPECT_EQ(o.current_key_count(), 0); },
        [](INI& o) { o.delete_key("Missing", "k"); },
    };
    for (const auto& create : creators) {
        // A new object for each operation, so that the group found afterwards can only come from
        // that one.
        INI object("Scratch", 0, 0, 1);
        object.set_group("Missing");
        create(object);
        EXPECT_EQ(object.group_count(), 1);
        EXPECT_TRUE(object.group_exists("Missing"));
        std::ostringstream text;
        object.write_text(text);
        EXPECT_EQ(text.str(), "[Missing]\n\n");
    }
}

TEST_F(IniObject, ReadsAndPositionalAccess)
{
    // Positions follow the sorted keys, not the order in the text: empty 0, list 1, num 2, z 3.
    ini.load_string("[B]\nnum=12abc\nempty=\nlist=a,b,\nz=last\n[a]\nk=v\n", false);
    // A number is read from the leading digits, so "12abc" gives 12; an empty value gives the
    // default, just like a missing key.
    EXPECT_EQ(ini.read_number("B", "num", 5), 12);
    EXPECT_EQ(ini.read_number("B", "empty", 5), 5);
    EXPECT_EQ(ini.read_number("B", "missing", 5), 5);
    EXPECT_EQ(ini.read_list_element("B", "list", 0, "d"), "a");
    EXPECT_EQ(ini.read_list_element("B", "list", 1, "d"), "b");
    // "a,b," has nothing after its last comma, and an empty element gives the default.
    EXPECT_EQ(ini.read_list_element("B", "list", 2, "d"), "d");
    EXPECT_EQ(ini.read_list_element("B", "list", -1, "d"), "d");
    EXPECT_EQ(ini.read_list_element("B", "missing", 0, "d"), "d");

    EXPECT_EQ(ini.group_count(), 2);
    EXPECT_EQ(ini.group_name(0), "B");  // "B" sorts before "a"
    EXPECT_EQ(ini.group_name(1), "a");
    EXPECT_EQ(ini.group_name(-1), "");
    EXPECT_EQ(ini.group_name(2), "");
    EXPECT_EQ(ini.key_name_at("B", 0), "empty");
    EXPECT_EQ(ini.key_value_at("B", 3), "last");
    EXPECT_EQ(ini.key_name_at("B", 4), "");
    EXPECT_EQ(ini.key_value_at("B", -1), "");

    ini.set_group("B");
    EXPECT_EQ(ini.current_key_count(), 4);
    EXPECT_EQ(ini.current_key_name_at(1), "list");
    EXPECT_EQ(ini.current_key_value_at(1), "a,b,");
    EXPECT_TRUE(ini.current_key_exists("z"));
    EXPECT_EQ(ini.read_current_string("z", ""), "last");
    EXPECT_EQ(ini.read_current_number("num", 0), 12);
}

TEST_F(IniObject, WritesReplaceAndFormatNumbers)
{
    ini.write_string("G", "k", "old");
    ini.write_string("G", "k", "new");
    // Numbers are stored as text with six significant digits, so 1/3 does not read back exactly
    // and 1e7 turns to exponent form.
    ini.write_number("G", "third", 1.0 / 3);
    ini.set_group("G");
    ini.write_current_number("big", 1e7);
    EXPECT_EQ(ini.read_string("G", "k", ""), "new");
    EXPECT_EQ(ini.read_string("G", "third", ""), "0.333333");
    EXPECT_EQ(ini.read_string("G", "big", ""), "1e+07");
    ini.delete_key("G", "k");
    EXPECT_FALSE(ini.key_exists("G", "k"));
    ini.delete_group("G");
    EXPECT_FALSE(ini.group_exists("G"));
    ini.write_string("X", "k", "v");
    ini.current_group = "Kept";
    // reset empties the data but leaves the current group selected.
    ini.reset();
    EXPECT_EQ(ini.group_count(), 0);
    EXPECT_EQ(ini.current_group, "Kept");
}

TEST_F(IniObject, MergeAllAndMergeGroup)
{
    INI other("Other", 0, 0, 2);
    other.load_string("[G]\nk=other\nnew=1\n[Empty]\n[H]\nh=2\n", false);
    // Parsing leaves no trace of a group without keys, so "[Empty]" in the text is not enough;
    // key_count creates the group here. Without this call the check on "Empty" below would prove
    // nothing.
    other.key_count("Empty");
    ini.write_string("G", "k", "mine");

    ini.merge_all(other, false);
    EXPECT_EQ(ini.read_string("G", "k", ""), "mine");
    EXPECT_EQ(ini.read_string("G", "new", ""), "1");
    EXPECT_FALSE(ini.group_exists("Empty"));  // a source group without keys creates nothing
    ini.merge_all(other, true);
    EXPECT_EQ(ini.read_string("G", "k", ""), "other");

    ini.merge_group(other, "H", "Copied", false);
    EXPECT_EQ(ini.read_string("Copied", "h", ""), "2");
}

// Looking up the missing group adds it to the source, which is therefore changed by being copied
// from. The destination gains nothing: "Fresh" is not created, and the flag that lets a merge
// overwrite does not clear "Dest".
TEST_F(IniObject, CopyFromMissingSourceGroupCreatesItThereOnly)
{
    INI source("Source", 0, 0, 2);
    ini.write_string("Dest", "k", "v");
    ini.copy_group_items(source.data, "Nowhere", "Dest", true);
    ini.merge_group(source, "Nowhere", "Fresh", true);
    EXPECT_EQ(ini.group_count(), 1);
    EXPECT_EQ(ini.read_string("Dest", "k", ""), "v");
    EXPECT_TRUE(source.group_exists("Nowhere"));
    EXPECT_EQ(source.key_count("Nowhere"), 0);
}

TEST_F(IniObject, SearchAndDeleteMatchingWalkInOrder)
{
    ini.load_string("[Sounds]\nbell=a.wav\ndoor=b.ogg\n[Music]\nsong=c.ogg\n[Other]\nx=y.ogg\n", false);
    ini.search("*s*", "*", "*.ogg");  // after a leading '*' the rest is taken literally
    EXPECT_EQ(ini.search_result_count(), 0);

    CaptureStdout();
    ini.search("*", "*", "*.ogg");
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_EQ(ini.search_result_count(), 3);
    // Results come in map order: Music/song, Other/x, Sounds/door. Positions outside 0 to 2 give
    // an empty name.
    EXPECT_EQ(ini.search_result_group(0), "Music");
    EXPECT_EQ(ini.search_result_group(2), "Sounds");
    EXPECT_EQ(ini.search_results[2].second, "door");
    EXPECT_EQ(ini.search_result_group(3), "");
    EXPECT_EQ(ini.search_result_group(-1), "");

    // Each search replaces the results of the one before, so finding nothing leaves an empty list.
    ini.search("Nothing", "*", "*");
    EXPECT_EQ(ini.search_result_count(), 0);

    ini.delete_matching("*", "*", "*.ogg");
    EXPECT_FALSE(ini.key_exists("Sounds", "door"));
    EXPECT_TRUE(ini.key_exists("Sounds", "bell"));
    EXPECT_TRUE(ini.group_exists("Music"));  // emptied groups stay
    EXPECT_EQ(ini.key_count("Music"), 0);

    ini.write_string("Other", "keep", "1");
    // "*s" takes groups ending in "s": Sounds matches and loses its last key, while Other does not
    // and keeps its own.
    ini.delete_matching("*s", "*", "*");
    EXPECT_EQ(ini.key_count("Sounds"), 0);
    EXPECT_TRUE(ini.key_exists("Other", "keep"));
}

// The message comes twice because the pattern is tested against both groups, A and B. Neither
// matches, so both keys remain.
TEST_F(IniObject, InnerWildcardPrintsOncePerTestAndMatchesNothing)
{
    ini.load_string("[A]\nk=1\n[B]\nk=2\n", false);
    CaptureStdout();
    ini.delete_matching("A*B", "*", "*");
    EXPECT_EQ(GetCapturedStdout(), "Generic wildcard not implemented yet: A*B\n"
                                   "Generic wildcard not implemented yet: A*B\n");
    EXPECT_EQ(ini.key_count("A") + ini.key_count("B"), 2);
}

TEST(Wildcard, Rules)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A leading '*' asks for a literal ending and a trailing one for a literal beginning, so "*x*"
    // matches only text that ends in "x*". "Sound*" accepts "Sound" with nothing after it, but a
    // lone "*" needs at least one character. An empty pattern matches only empty text, and letter
    // case counts.
    const std::vector<Case> cases = {
        {"*", "anything", true},     {"*", "", false},           {"", "", true},
        {"", "x", false},            {"*.ini", "Game.ini", true}, {"*.ini", "Game.ini.bak", false},
        {"Sound*", "Sound", true},   {"Sound*", "Sounds", true}, {"Sound*", "Soun", false},
        {"*x*", "ax*", true},        {"*x*", "ax", false},       {"exact", "exact", true},
        {"exact", "Exact", false},   {"*ab", "b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;

    CaptureStdout();
    EXPECT_FALSE(wildcard_match("S*d", "Sound"));
    EXPECT_EQ(GetCapturedStdout(), "Generic wildcard not implemented yet: S*d\n");
}

}  // namespace
