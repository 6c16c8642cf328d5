/*
 * Pins down the INI text format in both directions: what the parser delivers for a text, and what
 * the writer puts out for given data. Parsing calls a receiver once per item, passing the caller's
 * pointer through, and returns 0, the number of the first bad line, or -1 when a file cannot be
 * read; a bad line does not stop the lines after it. The line rules sit in a table run by one
 * parameterised test. The write tests fill a map of groups by hand, then compare the text or parse
 * it back.
 */
#include "engine/data/ini_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Collects every delivered item as "group|key|value".
int record_item(void* user, std::string_view group, std::string_view key, std::string_view value)
{
    auto* items = static_cast<std::vector<std::string>*>(user);
    // An item before the first header has an empty group, which gives "|a|1". Bars are not
    // escaped, so table texts should avoid them to stay unambiguous.
    items->push_back(std::string(group) + "|" + std::string(key) + "|" + std::string(value));
    return 1;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> items;
    int result;
};

// Lets GoogleTest print a failing case by name instead of dumping the struct's bytes.
// Argument-dependent lookup finds it because it shares ParseCase's namespace.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.name;
}

class IniParse : public testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, DeliversItemsAndFirstBadLine)
{
    const ParseCase& c = GetParam();
    std::vector<std::string> items;
    EXPECT_EQ(ini_parse_string(c.text, record_item, &items), c.result);
    EXPECT_EQ(items, c.items);
}

const std::string sixty_bytes(60, 'g');

INSTANTIATE_TEST_SUITE_P(
    Lines, IniParse,
    testing::Values(
        ParseCase{"BomOnFirstLine", "\xEF\xBB\xBF[General]\nk=v", {"General|k|v"}, 0},
        ParseCase{"BomOnSecondLineStaysInIt", "a=b\n\xEF\xBB\xBF[G]\nk=v", {"|a|b", "|k|v"}, 2},
        ParseCase{"CommentAfterWhiteSpaceEndsValue", "key = some value ; note", {"|key|some value"}, 0},
        ParseCase{"SemicolonWithoutSpaceStays", "key=some value;note", {"|key|some value;note"}, 0},
        ParseCase{"TabBeforeSemicolonIsComment", "k=v\t;c", {"|k|v"}, 0},
        ParseCase{"SemicolonFirstInValueStays", "key= ;x", {"|key|;x"}, 0},
        ParseCase{"HashInsideValueStays", "key=value # x", {"|key|value # x"}, 0},
        ParseCase{"CommentLines", "; one\n# two\n   # three\n\t; four", {}, 0},
        ParseCase{"FirstEqualsBeatsColon", "x:y=z", {"|x:y|z"}, 0},
        ParseCase{"ColonWithoutEquals", "x:y", {"|x|y"}, 0},
        ParseCase{"ValueKeepsLaterEquals", "a=b=c", {"|a|b=c"}, 0},
        ParseCase{"EmptyKey", "=x", {"||x"}, 0},
        ParseCase{"EmptyValue", "key=", {"|key|"}, 0},
        ParseCase{"EdgeWhiteSpaceTrimmed", "  \t key \t=\t value  \r", {"|key|value"}, 0},
        ParseCase{"CrLfLines", "[G]\r\nk = v \r\nj=w\r\n", {"G|k|v", "G|j|w"}, 0},
        ParseCase{"HighBytesAreNotWhiteSpace", "k=\xA0v\xA0", {"|k|\xA0v\xA0"}, 0},
        ParseCase{"NulEndsTheLine", std::string("k=v\0junk\nj=w", 12), {"|k|v", "|j|w"}, 0},
        ParseCase{"KeysBeforeFirstHeaderInEmptyGroup", "a=1\n[G]\nb=2", {"|a|1", "G|b|2"}, 0},
        ParseCase{"HeaderWithoutKeysDeliversNothing", "[Lonely]\n", {}, 0},
        ParseCase{"InnerSpacesOfGroupNameKept", "[ Spaced ]\nk=v", {" Spaced |k|v"}, 0},
        ParseCase{"TextAfterHeaderIgnored", "[G] trailing\n[a]b]\nk=v", {"a|k|v"}, 0},
        ParseCase{"EmptyGroupName", "[G]\n[]\nk=v", {"|k|v"}, 0},
        ParseCase{"LongGroupNameCut", "[" + sixty_bytes + "]\nk=v", {std::string(49, 'g') + "|k|v"}, 0},
        ParseCase{"BadLinesKeepGroupAndGoOn", "[G]\nword\n[Group\nk=1\n[Group ;x]\nj=2", {"G|k|1", "G|j|2"}, 2},
        ParseCase{"CommentHidesSeparator", "a ;x=1\nb=2", {"|b|2"}, 1},
        ParseCase{"EveryOccurrenceDelivered", "k=1\nk=2", {"|k|1", "|k|2"}, 0},
        ParseCase{"EmptyText", "", {}, 0},
        ParseCase{"OnlyBlankLines", "\n  \n\t\n", {}, 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(IniParse, ReceiverRefusalMakesTheLineBad)
{
    auto refuse_b = [](void*, std::string_view, std::string_view key, std::string_view) { return key == "b" ? 0 : 1; };
    EXPECT_EQ(ini_parse_string("a=1\nb=2\nc=3\nb=4", refuse_b, nullptr), 2);
}

TEST(IniParse, StreamAndFileGiveTheSameAsText)
{
    const std::string text = "\xEF\xBB\xBF[G]\nk=v\nbad\n";
    std::vector<std::string> from_text, from_stream, from_file;
    ASSERT_EQ(ini_parse_string(text, record_item, &from_text), 3);

    std::istringstream stream(text);
    EXPECT_EQ(ini_parse_stream(stream, record_item, &from_stream), 3);
    EXPECT_EQ(from_stream, from_text);

    TempDir dir;
    dir.write("a.ini", text);
    EXPECT_EQ(ini_parse_file(dir / "a.ini", record_item, &from_file), 3);
    EXPECT_EQ(from_file, from_text);
}

TEST(IniParse, MissingFileGivesMinusOneAndNoItems)
{
    TempDir dir;
    std::vector<std::string> items;
    EXPECT_EQ(ini_parse_file(dir / "missing.ini", record_item, &items), -1);
    EXPECT_EQ(ini_parse_file(dir.path().string(), record_item, &items), -1);  // a folder reads as nothing
    EXPECT_TRUE(items.empty());
}

// Bytes compare as unsigned: B (42), E (45), a (61), then C4, which would come first if compared
// as a signed char. A group without keys still gets its header and empty line.
TEST(IniWrite, GroupsInByteOrderEachFollowedByAnEmptyLine)
{
    IniData data;
    data["a"]["k"] = "1";
    data["B"]["z"] = "2";
    data["B"]["Y"] = "3";
    data["\xC4mbiance"]["v"] = "4";
    data["Empty"];
    std::string text;
    write_ini_text(data, text);
    EXPECT_EQ(text, "[B]\nY=3\nz=2\n\n[Empty]\n\n[a]\nk=1\n\n[\xC4mbiance]\nv=4\n\n");
}

TEST(IniWrite, EmptyDataWritesNothing)
{
    std::string text;
    write_ini_text(IniData{}, text);
    EXPECT_EQ(text, "");
}

TEST(IniWrite, PlainDataReadsBackTheSame)
{
    IniData data;
    data[""]["top"] = "level";
    data["Group"]["key"] = "value with = and : inside";
    data["Group"]["empty"] = "";
    // No white space stands before the semicolon, so it reads back as part of the value; "a ;b"
    // would come back as "a".
    data["Other"]["x"] = "a;b";
    std::string text;
    write_ini_text(data, text);

    IniData read;
    auto store = [](void* user, std::string_view g, std::string_view k, std::string_view v) {
        (*static_cast<IniData*>(user))[std::string(g)][std::string(k)] = v;
        return 1;
    };
    EXPECT_EQ(ini_parse_string(text, store, &read), 0);
    EXPECT_EQ(read, data);
}

// A newline in any of the three parts splits the line, and a key whose first character after white
// space is '[' would read as a header. A bracket further into the key does no harm.
TEST(IniWrite, ItemsThatWouldLeaveTheirLineAreFound)
{
    struct Case {
        std::string group, key, value;
        bool breaks;
    };
    const std::vector<Case> cases = {
        {"G", "k", "plain", false},
        {"G", "k", "carriage\rreturn inside", false},
        {"G", "k", "line\n[Injected]\nx=1", true},
        {"G", "line\nbreak", "v", true},
        {"Group\n", "k", "v", true},
        {"G", "[Injected]", "v", true},
        {"G", "  [Injected]", "v", true},
        {"G", "a[b]", "v", false},
    };
    for (const Case& c : cases) {
        IniData data;
        data[c.group][c.key] = c.value;
        EXPECT_EQ(ini_data_breaks_lines(data), c.breaks) << c.group << "|" << c.key << "|" << c.value;
    }
}

}  // namespace
