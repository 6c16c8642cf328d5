// The room's tiles: every cell of the tile map pastes one 44 x 44 tile of a tileset into the
// pictures of layer 4 (where game start puts the tileset pasters) and the same tile of the
// tileset's mask into the obstacle mask of layer 2, 6 pixels up and left of the cell.
#include <map>
#include <ostream>

#include <gmock/gmock.h>

#include "tests/game/events/rooms/room_loading_fixture.h"

namespace {

using table_cases::PrintTo;

constexpr int room_x = -3, room_y = 7;
constexpr int tileset_layer = 4, mask_layer = 2;

// A stored paste as the tile map asks for it: the tileset (-1: some other picture), where it
// goes and the tile's corner in the tileset picture.
struct TilePaste {
    int tileset;
    int x, y;
    int source_x, source_y;
    int width = 44, height = 44;
    bool operator==(const TilePaste&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TilePaste& paste)
{
    return out << "tileset " << paste.tileset << " at (" << paste.x << ", " << paste.y << ") from (" << paste.source_x
               << ", " << paste.source_y << ") " << paste.width << " x " << paste.height;
}

using Rows = std::map<int, std::string>;

std::string tile_data(const std::string& tilesets, const Rows& rows)
{
    std::string text = "[General]\n" + tilesets + "[Tile Map]\n";
    for (const auto& [row, cells] : rows)
        text += std::to_string(row) + "=" + cells + "\n";
    return text;
}

class TileRenderingTest : public RoomLoadingTest {
protected:
    void render(const std::string& tilesets, const Rows& rows)
    {
        TestRoom room;
        room.tiles = tile_data(tilesets, rows);
        start_in(room_x, room_y, room);
        if (!HasFatalFailure()) {
            ASSERT_TRUE(load_through(group_room_contents));
        }
    }
    // The stored pastes of the layer, each named by the paster picture it comes from; all of
    // them must be of the type.
    std::vector<TilePaste> tile_pastes(int layer, const int (&pasters)[3], int type)
    {
        std::vector<TilePaste> found;
        for (const PasteCommand& paste : pastes(layer)) {
            EXPECT_EQ(paste.type, type);
            int tileset = -1;
            for (int n = 0; n < 3; ++n)
                if (paste.image == picture_of(pasters[n]))
                    tileset = n;
            found.push_back({tileset, paste.dest_x, paste.dest_y, paste.src_x, paste.src_y, paste.width, paste.height});
        }
        return found;
    }
    std::vector<TilePaste> tileset_pastes()
    {
        return tile_pastes(tileset_layer, tileset_pasters, 0);
    }
    std::vector<TilePaste> mask_pastes()
    {
        return tile_pastes(mask_layer, mask_pasters, LayerBackground::mask_type);
    }

    static constexpr int tileset_pasters[3] = {Tileset0Paster_41::type_id, Tileset1Paster_42::type_id,
                                               Tileset2Paster_43::type_id};
    static constexpr int mask_pasters[3] = {Mask0Paster_46::type_id, Mask1Paster_47::type_id,
                                            Mask2Paster_48::type_id};
};

constexpr const char* world_tilesets = "Tileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n";

struct TileMapCase {
    const char* name;
    Rows rows;
    std::vector<TilePaste> pastes;  // in the order they are stored
};

class TileMap : public TileRenderingTest, public testing::WithParamInterface<TileMapCase> {};

TEST_P(TileMap, EachCellPastesItsTileAndTheSameTileOfTheMask)
{
    render(world_tilesets, GetParam().rows);
    ASSERT_NE(picture_of(Tileset2Paster_43::type_id), nullptr);
    ASSERT_NE(picture_of(Mask2Paster_48::type_id), nullptr);
    EXPECT_EQ(tileset_pastes(), GetParam().pastes);
    EXPECT_EQ(mask_pastes(), GetParam().pastes);
}

// Cell (A, B) pastes at (32A - 37, 32B - 32) with the grid's origin at (-31, -26).
INSTANTIATE_TEST_SUITE_P(
    Cells, TileMap,
    testing::Values(
        TileMapCase{"FirstCellOfTheFirstRow", {{0, "000"}}, {{0, -37, -32, 0, 0}}},
        TileMapCase{"DigitsPickTheTilesColumnAndRow", {{0, "295"}}, {{2, -37, -32, 396, 220}}},
        TileMapCase{"ALetterReadsAsColumnZero", {{0, "1a3"}}, {{1, -37, -32, 0, 132}}},
        TileMapCase{"ASpaceIsNoTileset", {{0, "000 12"}}, {{0, -37, -32, 0, 0}}},
        TileMapCase{"ThreeIsNoTileset", {{0, "312"}}, {}},
        TileMapCase{"TheLastCell", {{17, std::string(90, '-') + "012"}}, {{0, 923, 512, 44, 88}}},
        TileMapCase{"RowsTopToBottomThenCellsLeftToRight",
                    {{1, "020"}, {0, "---010"}},
                    {{0, -5, -32, 44, 0}, {0, -37, 0, 88, 0}}},
        TileMapCase{"ARowShorterThanTheRoom", {{0, "000111"}}, {{0, -37, -32, 0, 0}, {1, -5, -32, 44, 44}}},
        TileMapCase{"NoRowsAtAll", {}, {}}),
    [](const testing::TestParamInfo<TileMapCase>& info) { return std::string(info.param.name); });

TEST_F(TileRenderingTest, AFullRowPastesThirtyOneTilesAcrossTheFrame)
{
    std::string row;
    for (int cell = 0; cell < 31; ++cell)
        row += "0" + std::to_string(cell % 10) + "0";
    render(world_tilesets, {{9, row}});
    const std::vector<TilePaste> pasted = tileset_pastes();
    ASSERT_EQ(pasted.size(), 31u);
    for (int cell = 0; cell < 31; ++cell) {
        EXPECT_EQ(pasted[cell].x, 32 * cell - 37);
        EXPECT_EQ(pasted[cell].y, 32 * 9 - 32);
        EXPECT_EQ(pasted[cell].source_x, 44 * (cell % 10));
    }
    EXPECT_EQ(mask_pastes().size(), 31u);
}

// "Lonely" has a tileset picture and no mask; "Nowhere" has neither.
class MissingTilePictures : public TileRenderingTest {
protected:
    void SetUp() override
    {
        world.write("World/Tilesets/Lonely.png", world.read("World/Tilesets/Stone.png"));
        TileRenderingTest::SetUp();
    }
};

TEST_F(MissingTilePictures, ATilesetWithoutPictureComplainsPerCellAndAMissingMaskIsSkipped)
{
    TestRoom room;
    room.tiles = tile_data("Tileset 0=Nowhere\nTileset 1=Lonely\nTileset 2=Moss\n", {{0, "000100000211"}});
    start_in(room_x, room_y, room);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t printed_before = game->output().size();
    ASSERT_TRUE(load_through(group_room_contents));
    const std::string output = game->output().substr(printed_before);
    const std::string& nowhere = static_cast<ActivePicture&>(first(Tileset0Paster_41::type_id)).file_name;
    EXPECT_THAT(nowhere, testing::EndsWith("Nowhere.png"));
    const std::string complaint = "Invalid image paste: " + nowhere + "\n";
    std::size_t complaints = 0;
    for (std::size_t at = output.find("Invalid image paste: "); at != std::string::npos;
         at = output.find("Invalid image paste: ", at + 1)) {
        EXPECT_EQ(output.compare(at, complaint.size(), complaint), 0) << output.substr(at, 200);
        ++complaints;
    }
    EXPECT_EQ(complaints, 2u) << output;  // cells 0 and 2
    EXPECT_EQ(tileset_pastes(), (std::vector<TilePaste>{{1, -5, -32, 0, 0}, {2, 59, -32, 44, 44}}));
    EXPECT_EQ(mask_pastes(), (std::vector<TilePaste>{{2, 59, -32, 44, 44}}));
}

// A tileset name from the room's data names pictures of the world's "Tilesets" and "Masks"; one
// that would leave them loads neither picture (not even the one it names, which lies beside the
// game here) and is refused in one line. The room is rendered without that tileset.
TEST_F(TileRenderingTest, ATilesetNameThatWouldLeaveTheWorldsFolderLoadsNothing)
{
    const std::string outside = "../../../elsewhere";
    world.write("../elsewhere.png", world.read("World/Tilesets/Stone.png"));
    render("Tileset 0=" + outside + "\nTileset 1=Stone\nTileset 2=Moss\n", {{0, "000100"}});
    ASSERT_FALSE(HasFatalFailure());
    const std::string output = game->output();  // the game started in the room
    EXPECT_EQ(picture_of(Tileset0Paster_41::type_id), nullptr);
    EXPECT_EQ(picture_of(Mask0Paster_46::type_id), nullptr);
    const std::string refusal = "Refusing a path outside the world folder: " + outside + "\n";
    EXPECT_THAT(output, testing::HasSubstr(refusal));
    EXPECT_EQ(output.find(refusal), output.rfind(refusal)) << "one line for the name";
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("elsewhere.png")));
    EXPECT_EQ(tileset_pastes(), (std::vector<TilePaste>{{1, -5, -32, 0, 0}}));
    EXPECT_EQ(mask_pastes(), (std::vector<TilePaste>{{1, -5, -32, 0, 0}}));
}

}  // namespace
