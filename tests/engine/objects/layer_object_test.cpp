// Layer control: hiding and showing layers, and sorting a layer's draw order by a value.
#include "engine/objects/layer_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class LayerControl : public ::testing::Test {
protected:
    LayerControl() : frame("test", 930, 524, Color(0, 0, 0, 255), 0, nullptr)
    {
        for (int i = 0; i < 3; ++i)
            frame.add_layer(1.0, 1.0, true);
        frame.add_object(control, 0);
    }

    // An object on the layer whose value 25 is the given number; without a number it has no
    // alterable values at all.
    FrameObject* add(int layer, std::optional<double> value, int index = 25)
    {
        auto* object = new FrameObject("sorted", 0, 0, 2);
        if (value) {
            object->create_alterables();
            object->values->set(index, *value);
        }
        frame.add_object(object, layer);
        return object;
    }

    std::vector<FrameObject*> order(int layer) { return frame.layers[layer]->instances; }

    Frame frame;
    LayerObject* control = new LayerObject("Layer object", 240, -48, 53);
};

TEST_F(LayerControl, HideAndShowSwitchTheLayersVisibility)
{
    control->hide_layer(2);
    EXPECT_FALSE(frame.layers[2]->visible);
    EXPECT_TRUE(frame.layers[1]->visible);
    control->hide_layer(2);
    EXPECT_FALSE(frame.layers[2]->visible);
    control->show_layer(2);
    EXPECT_TRUE(frame.layers[2]->visible);
}

TEST_F(LayerControl, LayerIndexesOutsideTheFrameAreIgnored)
{
    for (int index : {-1, 3, 1000}) {
        control->hide_layer(index);
        control->show_layer(index);
        control->set_current_layer(index);
        control->sort_layer_by_value(25, 0.0);
    }
    for (const auto& layer : frame.layers)
        EXPECT_TRUE(layer->visible);
}

TEST_F(LayerControl, SortsTheCurrentLayerOnlySmallestFirst)
{
    FrameObject* three = add(1, 3);
    FrameObject* one = add(1, 1);
    FrameObject* two = add(1, 2);
    FrameObject* other_three = add(2, 3);
    FrameObject* other_one = add(2, 1);
    EXPECT_EQ(control->current_layer, 0);
    control->set_current_layer(1);
    control->sort_layer_by_value(25, 0.0);
    EXPECT_EQ(order(1), (std::vector<FrameObject*>{one, two, three}));
    EXPECT_EQ(order(2), (std::vector<FrameObject*>{other_three, other_one}));
}

struct SortCase {
    std::string name;
    int value_index;
    double default_value;
    std::vector<std::optional<double>> values;  // value 25 of each object, in creation order
    std::vector<int> expected;                  // creation positions in the sorted order
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortByValue : public LayerControl, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortByValue, OrdersTheDrawList)
{
    const SortCase& c = GetParam();
    std::vector<FrameObject*> created;
    for (const auto& value : c.values)
        created.push_back(add(1, value));
    control->set_current_layer(1);
    control->sort_layer_by_value(c.value_index, c.default_value);
    std::vector<FrameObject*> expected;
    for (int position : c.expected)
        expected.push_back(created[position]);
    EXPECT_EQ(order(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortByValue,
    ::testing::Values(SortCase{"ThreeOneTwo", 25, 0.0, {3, 1, 2}, {1, 2, 0}},
                      SortCase{"WithoutValuesSortsAsTheDefault", 25, 1.5, {3, std::nullopt, 1}, {2, 1, 0}},
                      SortCase{"NegativeValuesFirst", 25, 0.0, {0.5, -7, 0.25}, {1, 2, 0}},
                      // Index 30 names no value: objects with values count 0.0, the others the default.
                      SortCase{"IndexPastTheValuesBelowTheDefault", 30, 1.0, {3, std::nullopt}, {0, 1}},
                      SortCase{"IndexPastTheValuesAboveTheDefault", 30, -1.0, {3, std::nullopt}, {1, 0}},
                      SortCase{"NegativeIndexIsPastTheValuesToo", -1, 5.0, {std::nullopt, 3}, {1, 0}},
                      SortCase{"NotANumberSortsLast", 25, 0.0, {nan, 2, 1, -1}, {3, 2, 1, 0}},
                      SortCase{"NotANumberDefault", 25, nan, {std::nullopt, 4, -4}, {2, 1, 0}}),
    [](const auto& info) { return info.param.name; });

// Above 16 elements the standard sort leaves insertion sort; a comparator that is not a strict
// weak order could then read past the list. Equal values are compared through their numbers.
TEST_F(LayerControl, ManyValuesWithNotANumberSortIntoATotalOrder)
{
    std::vector<FrameObject*> created;
    for (int i = 0; i < 500; ++i)
        created.push_back(add(1, i % 7 == 0 ? nan : std::sin(i * 12.9898) * 100.0));
    control->set_current_layer(1);
    control->sort_layer_by_value(25, 0.0);
    std::vector<FrameObject*> sorted = order(1);
    ASSERT_EQ(sorted.size(), created.size());
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), created.begin()));
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_FALSE(compare_by_value(sorted[i], sorted[i - 1], 25, 0.0)) << "at " << i;
    EXPECT_TRUE(std::isnan(sorted.back()->values->get(25)));
    EXPECT_FALSE(std::isnan(sorted[427]->values->get(25)));
    EXPECT_TRUE(std::isnan(sorted[428]->values->get(25)));  // 72 of the 500 are not a number
}

}  // namespace
