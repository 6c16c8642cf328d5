/*
 * Exercises the archive of named workspaces, from loading and selecting to padded reads and
 * appended files, and then the numeric array with three indexes. Archive bytes are built in memory
 * by the entry helpers and loaded directly or through a temporary directory. Reads and appends act
 * on the selected workspace, so the tests select one first, except where they check what happens
 * without a selection. Damaged input must keep the whole entries before the damage, and outside
 * indexes must neither read nor write an element.
 */
#include "engine/data/binary_array.h"

#include <gtest/gtest.h>

#include "engine/data/array_object.h"
#include "tests/engine/data/archive_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class Archive : public testing::Test {
protected:
    // Leaves the workspace selected afterwards. An unknown name would keep the former selection
    // and return that one's bytes, so pass only names that exist.
    std::string read_whole(const std::string& workspace)
    {
        archive.select_workspace(workspace);
        return archive.read_bytes(0, archive.workspace_size());
    }

    TempDir dir;
    BinaryArray archive{"World.bin (For temporary reading)", 240, -156, 25};
};

TEST_F(Archive, ConstructionHoldsNothing)
{
    EXPECT_EQ(archive.name, "World.bin (For temporary reading)");
    EXPECT_EQ(archive.type_id, 25);
    EXPECT_TRUE(archive.workspaces.empty());
    EXPECT_EQ(archive.current_workspace, nullptr);
    EXPECT_EQ(archive.values, nullptr);
    EXPECT_EQ(archive.workspace_size(), 0);
    EXPECT_EQ(archive.read_bytes(0, 0), "");
    // With nothing selected a read still returns the length asked for, filled with zeros.
    EXPECT_EQ(archive.read_bytes(0, 3), std::string(3, '\0'));
}

TEST_F(Archive, LaterDuplicateWinsAndEmptyNamesAndDataLoad)
{
    // Five entries under four names, since A comes twice. The last one's data holds a zero byte,
    // so its length of 3 is given explicitly; a plain literal would end at that byte.
    dir.write("World.bin", archive_entry("A", "abc") + archive_entry("B", "") + archive_entry("A", "12345") +
                               archive_entry("", "nameless") + archive_entry("Bin", std::string("\0\xFF\n", 3)));
    EXPECT_TRUE(archive.load_file(dir / "World.bin"));
    EXPECT_EQ(archive.workspaces.size(), 4u);
    EXPECT_EQ(archive.current_workspace, nullptr);  // a load selects nothing
    EXPECT_EQ(read_whole("A"), "12345");
    EXPECT_EQ(read_whole("B"), "");
    EXPECT_EQ(read_whole(""), "nameless");
    EXPECT_EQ(read_whole("Bin"), std::string("\0\xFF\n", 3));
    EXPECT_TRUE(archive.has_workspace("B"));
    EXPECT_FALSE(archive.has_workspace("C"));
}

TEST_F(Archive, ReadsArePaddedWithZeros)
{
    archive.load_bytes(archive_entry("Four", "wxyz"), "memory");
    archive.select_workspace("Four");
    EXPECT_EQ(archive.read_bytes(0, 10), std::string("wxyz\0\0\0\0\0\0", 10));
    EXPECT_EQ(archive.read_bytes(2, 2), "yz");
    EXPECT_EQ(archive.read_bytes(3, 3), std::string("z\0\0", 3));
    EXPECT_EQ(archive.read_bytes(9, 2), std::string(2, '\0'));
    // A negative start gives zeros throughout: the second byte asked for would be offset 0, yet w
    // does not appear.
    EXPECT_EQ(archive.read_bytes(-1, 2), std::string(2, '\0'));
    EXPECT_EQ(archive.read_bytes(0, -5), "");
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "wxyz");  // earlier reads change nothing
}

TEST_F(Archive, UnknownSelectionKeepsTheCurrentWorkspace)
{
    archive.load_bytes(archive_entry("A", "aaa") + archive_entry("B", "bb"), "memory");
    archive.select_workspace("A");
    archive.select_workspace("Missing");
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "aaa");
}

TEST_F(Archive, CreateKeepsExistingBytesAndDoesNotSelect)
{
    archive.load_bytes(archive_entry("A", "aaa"), "memory");
    archive.select_workspace("A");
    archive.create_workspace("A");
    archive.create_workspace("Global Script");
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "aaa");
    EXPECT_EQ(read_whole("Global Script"), "");
}

TEST_F(Archive, AppendingAFileTwiceKeepsBoth)
{
    dir.write("World/Global Script.py", "print(1)\n");
    EXPECT_FALSE(archive.append_file(dir / "World/Global Script.py"));  // nothing selected yet
    archive.create_workspace("Global Script");
    archive.select_workspace("Global Script");
    // The file is found although the case of the path differs, and in the next call although a
    // backslash separates its parts. Each call adds the 9 bytes of the file, hence 18.
    EXPECT_TRUE(archive.append_file(dir / "world/global script.py"));
    EXPECT_TRUE(archive.append_file(dir / "World\\Global Script.py"));
    EXPECT_EQ(archive.workspace_size(), 18);
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "print(1)\nprint(1)\n");

    CaptureStdout();
    EXPECT_FALSE(archive.append_file(dir / "World/Missing.py"));
    EXPECT_EQ(GetCapturedStdout(), "Could not load file " + (dir / "World/Missing.py") + "\n");
    EXPECT_EQ(archive.workspace_size(), 18);
}

TEST_F(Archive, SecondLoadKeepsOtherNamesAndReplacesTheCurrentOnesBytes)
{
    archive.load_bytes(archive_entry("A", "old") + archive_entry("Kept", "k"), "memory");
    archive.select_workspace("A");
    archive.load_bytes(archive_entry("A", "new!") + archive_entry("C", "c"), "memory");
    // A is still selected without a new call, and the read gives the new bytes, so a load must not
    // leave the selection on the old ones.
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "new!");
    EXPECT_EQ(read_whole("Kept"), "k");
    EXPECT_EQ(read_whole("C"), "c");
}

TEST_F(Archive, MissingFileIsReported)
{
    CaptureStdout();
    EXPECT_FALSE(archive.load_file(dir / "World.bin"));
    EXPECT_EQ(GetCapturedStdout(), "Could not load file " + (dir / "World.bin") + "\n");
    EXPECT_TRUE(archive.workspaces.empty());
}

struct DamagedArchive {
    const char* name;
    std::string tail;  // follows two whole entries
};

// Lets a failure message show the case's name.
std::ostream& operator<<(std::ostream& out, const DamagedArchive& c)
{
    return out << c.name;
}

class DamagedArchives : public testing::TestWithParam<DamagedArchive> {};

TEST_P(DamagedArchives, LoadWhatIsWholeAndReportTheRest)
{
    const std::string whole = archive_entry("One", "1") + archive_entry("Two", "22");
    BinaryArray archive("World.bin (For temporary reading)", 0, 0, 25);
    CaptureStdout();
    EXPECT_FALSE(archive.load_bytes(whole + GetParam().tail, "World/World.bin"));
    // The reported offset is where the damaged entry starts, not where its bytes run out: One
    // takes 3 + 1 + 4 + 1 = 9 bytes and Two takes 10, so it is 19.
    EXPECT_EQ(GetCapturedStdout(), "Archive cut short (World/World.bin): 2 whole entries loaded, the rest from byte " +
                                       std::to_string(whole.size()) + " skipped\n");
    ASSERT_EQ(archive.workspaces.size(), 2u);
    archive.select_workspace("Two");
    EXPECT_EQ(archive.read_bytes(0, archive.workspace_size()), "22");
}

// The tails break off in the name, the count or the data. Three's header takes 5 + 1 + 4 = 10
// bytes, so cutting at 12 leaves 2 of its 5 data bytes. The two largest counts do not fit a signed
// 32-bit integer, so the check against the bytes left must not wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArchives,
    testing::Values(DamagedArchive{"NameWithoutEnd", "Three"},
                    DamagedArchive{"CountCutShort", std::string("Three\0\x05\x00", 8)},
                    DamagedArchive{"DataCutShort", archive_entry("Three", "12345").substr(0, 12)},
                    DamagedArchive{"CountPastTheEnd", archive_entry_with_count("Three", 1000, "short")},
                    DamagedArchive{"CountOfFourGiB", archive_entry_with_count("Three", 0xFFFFFFFFu, "x")},
                    DamagedArchive{"CountOfTwoGiB", archive_entry_with_count("Three", 0x80000000u, "x")}),
    [](const testing::TestParamInfo<DamagedArchive>& info) { return std::string(info.param.name); });

TEST(ArrayObject, SoundSystemArrayShape)
{
    ArrayObject array("Sound System Array", 0, 0, 152);
    array.x_size = 8, array.y_size = 32, array.z_size = 1;
    array.clear();
    ASSERT_EQ(array.elements.size(), 256u);
    EXPECT_EQ(array.values, nullptr);
    array.set(3, 2, 7.5);
    // x runs fastest: 3 + 2 * 8 = 19.
    EXPECT_EQ(array.elements[19], 7.5);
    EXPECT_EQ(array.get(3, 2), 7.5);
    array.clear();
    EXPECT_EQ(array.get(3, 2), 0.0);
}

TEST(ArrayObject, OutsideIndexesReadZeroAndWriteNothing)
{
    ArrayObject array("Array", 0, 0, 1);
    array.x_size = 2, array.y_size = 2, array.z_size = 2;
    array.clear();
    array.set(1, 1, 1, 4.0);
    // The last of the 8 elements: 1 + 1 * 2 + 1 * 4 = 7.
    EXPECT_EQ(array.elements[7], 4.0);
    // Each axis needs its own bounds check: (2, 0, 0) would flatten to index 2, which lies inside
    // the elements but belongs to (0, 1, 0).
    for (auto [x, y, z] : {std::tuple{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}) {
        array.set(x, y, z, 9.0);
        EXPECT_EQ(array.get(x, y, z), 0.0);
    }
    EXPECT_EQ(std::count(array.elements.begin(), array.elements.end(), 9.0), 0);

    // With the new size (50, 1, 1) would flatten to 50 + 100 + 200 = 350, far past the 8 elements
    // held.
    array.x_size = 100;  // sizes changed without a clear: the elements still bound every access
    EXPECT_EQ(array.get(50, 1, 1), 0.0);
    // A negative size must count as no elements rather than turn into a huge allocation.
    array.x_size = -3;
    array.clear();
    EXPECT_TRUE(array.elements.empty());
}

}  // namespace
