// The pairs of two lists that overlap: found in long lists without testing every pair, and yet the
// same pairs in the same order as a walk over every pair finds them, whatever the lists hold; and
// the table of each member's partners, and the first partner found in an index of the second list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/frame_object.h"
#include "engine/objects/overlap_grid.h"
#include "engine/objects/overlap_table.h"
#include "engine/objects/selection.h"

namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// A shape of w x h pixels from the owner's position, solid everywhere (a box) or on its diagonal
// alone; it counts the times a box is asked of any such shape.
class TestShape final : public CollisionBase {
public:
    TestShape(const FrameObject& owner, int w, int h, bool diagonal)
        : CollisionBase(!diagonal), owner_(owner), width_(w), height_(h), diagonal_(diagonal)
    {
    }
    CollisionBox get_box() const override
    {
        ++boxes_asked;
        return {owner_.x, owner_.y, owner_.x + width_, owner_.y + height_};
    }
    bool test_point(int local_x, int local_y) const override { return !diagonal_ || local_x == local_y; }

    static inline long long boxes_asked = 0;

private:
    const FrameObject& owner_;
    int width_, height_;
    bool diagonal_;
};

enum class Kind { box, diagonal, no_shape, destroyed };

class Shaped : public FrameObject {
public:
    Shaped(Kind kind, int x, int y, int w, int h)
        : FrameObject("Shaped", x, y, 1),
          shape_(*this, w, h, kind == Kind::diagonal),
          has_shape_(kind != Kind::no_shape)
    {
        if (kind == Kind::destroyed)
            destroy();
    }
    CollisionBase* get_collision() override { return has_shape_ ? &shape_ : nullptr; }

private:
    TestShape shape_;
    bool has_shape_;
};

// The pairs as a walk over a with a walk over b inside it tests them, one by one.
Pairs every_pair_tested(const SelectionList& a, const SelectionList& b)
{
    Pairs pairs;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (a[i]->overlaps(b[j]))
                pairs.emplace_back(i, j);
    return pairs;
}

struct ListsCase {
    const char* name;
    int pool;          // objects, of which the lists draw their members
    int a_length, b_length;
    int spread;        // positions from -spread to spread
    int most_size;     // of a box, 0 to it; a box without area overlaps nothing
    int huge_in_100;   // boxes as large as the spread, per 100
    bool on_a_lattice; // positions and sizes multiples of 10: many boxes that only touch at an edge
    bool b_is_a;
    unsigned seed;
};

void PrintTo(const ListsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Lists of 8 and more members with 1,024 pairs and more are long enough to be looked at through a grid.
const ListsCase lists_cases[] = {
    {"ShortLists", 40, 5, 7, 50, 40, 0, false, false, 1},
    {"OneMemberAgainstMany", 300, 1, 2000, 60, 40, 0, false, false, 2},
    {"ManyAgainstOneMember", 300, 2000, 1, 60, 40, 0, false, false, 5},
    {"ARoomOfThem", 800, 300, 600, 500, 40, 0, false, false, 4},
    {"ARoomWithSomeHugeOnes", 800, 300, 600, 500, 40, 3, false, false, 5},
    {"CrowdedOnAFewPixels", 200, 100, 150, 5, 12, 0, false, false, 6},
    {"FarApart", 500, 200, 300, FrameObject::position_limit, 60, 1, false, false, 7},
    {"TouchingAtTheirEdges", 600, 250, 400, 300, 30, 0, true, false, 8},
    {"AListAgainstItself", 400, 300, 300, 300, 30, 2, false, true, 9},
    {"MembersListedTwice", 60, 300, 300, 200, 40, 1, false, false, 10},
};

class OverlappingPairs : public testing::TestWithParam<ListsCase> {
protected:
    void SetUp() override
    {
        const ListsCase& c = GetParam();
        std::mt19937 random(c.seed);
        auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const Kind kinds[] = {Kind::box, Kind::box, Kind::diagonal, Kind::no_shape, Kind::destroyed};
        for (int n = 0; n < c.pool; ++n) {
            const Kind kind = kinds[between(0, 4)];
            int x = between(-c.spread, c.spread), y = between(-c.spread, c.spread);
            int w = between(0, c.most_size), h = between(0, c.most_size);
            if (between(0, 99) < c.huge_in_100)
                w = between(c.spread / 2, c.spread), h = between(c.spread / 2, c.spread);
            if (c.on_a_lattice)
                x -= x % 10, y -= y % 10, w -= w % 10, h -= h % 10;
            pool_.push_back(std::make_unique<Shaped>(kind, x, y, w, h));
        }
        auto drawn = [&](int length) {
            SelectionList list;
            for (int n = 0; n < length; ++n)
                list.push_back(pool_[between(0, c.pool - 1)].get());
            return list;
        };
        a_ = drawn(c.a_length);
        b_ = c.b_is_a ? a_ : drawn(c.b_length);
    }

    std::vector<std::unique_ptr<Shaped>> pool_;
    SelectionList a_, b_;
};

TEST_P(OverlappingPairs, AreThePairsAWalkOverEveryPairFindsInItsOrder)
{
    const Pairs expected = every_pair_tested(a_, b_);
    ASSERT_FALSE(expected.empty()) << "the case finds some pairs";

    Pairs visited;
    visit_overlapping(a_, b_, [&](std::size_t i, std::size_t j) {
        visited.emplace_back(i, j);
        return true;
    });
    EXPECT_EQ(visited, expected);

    SelectionList expected_a, expected_b;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        if (n == 0 || expected[n].first != expected[n - 1].first)
            expected_a.push_back(a_[expected[n].first]);
        expected_b.push_back(b_[expected[n].second]);
    }
    SelectionList out_a, out_b;
    EXPECT_EQ(collect_overlapping(a_, b_, out_a, out_b), !expected.empty());
    EXPECT_EQ(out_a, expected_a);
    EXPECT_EQ(out_b, expected_b);
    EXPECT_EQ(none_overlapping(a_, b_), expected.empty());

    // The table lists the same members, and for each the partners of its first place in a.
    const OverlapTable table(a_, b_);
    EXPECT_EQ(table.overlapping(), expected_a);
    for (std::size_t i = 0; i < a_.size(); ++i) {
        if (std::find(a_.begin(), a_.end(), a_[i]) != a_.begin() + i)
            continue;
        SelectionList partners;
        for (auto [member, other] : expected)
            if (member == i)
                partners.push_back(b_[other]);
        EXPECT_EQ(table.of(a_[i]), partners) << "member " << i;
    }
    // Each member of a finds in an index of b the first partner that a walk over b finds.
    const OverlapIndex index(b_);
    for (FrameObject* member : a_)
        EXPECT_EQ(index.first_overlapped(member), first_overlapped(member, b_));

    // A walk that stops at a pair has visited the pairs before it and that one.
    const std::size_t stop = expected.size() / 2 + 1;
    Pairs until_stop;
    visit_overlapping(a_, b_, [&](std::size_t i, std::size_t j) {
        until_stop.emplace_back(i, j);
        return until_stop.size() < stop;
    });
    EXPECT_EQ(until_stop, Pairs(expected.begin(), expected.begin() + std::min(stop, expected.size())));
}

INSTANTIATE_TEST_SUITE_P(Lists, OverlappingPairs, testing::ValuesIn(lists_cases),
                         [](const testing::TestParamInfo<ListsCase>& info) { return std::string(info.param.name); });

// Long lists cost what their members and the pairs whose boxes meet cost, not their product: 400
// boxes on a lattice, 400 more on them and 1,600 far below them ask each box a few times, where a
// test of every pair would ask 1,600,000 times.
TEST(OverlappingPairsCost, LongListsLookOnlyAtThePairsWhoseBoxesMeet)
{
    std::vector<std::unique_ptr<Shaped>> objects;
    SelectionList engines, dangers;
    for (int n = 0; n < 400; ++n) {
        const int x = (n % 20) * 32, y = (n / 20) * 32;
        engines.push_back(objects.emplace_back(std::make_unique<Shaped>(Kind::diagonal, x + 8, y + 8, 16, 16)).get());
        dangers.push_back(objects.emplace_back(std::make_unique<Shaped>(Kind::box, x, y, 32, 32)).get());
    }
    for (int n = 0; n < 1600; ++n) {
        const int x = (n % 40) * 32, y = 5000 + (n / 40) * 32;
        dangers.push_back(objects.emplace_back(std::make_unique<Shaped>(Kind::box, x, y, 32, 32)).get());
    }

    TestShape::boxes_asked = 0;
    SelectionList touching, touched;
    EXPECT_TRUE(collect_overlapping(engines, dangers, touching, touched));
    EXPECT_EQ(touching, engines);
    EXPECT_EQ(touched, SelectionList(dangers.begin(), dangers.begin() + 400));
    EXPECT_LE(TestShape::boxes_asked, 4 * static_cast<long long>(engines.size() + dangers.size()));
}

}  // namespace
