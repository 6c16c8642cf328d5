// A generated type's construction runs its steps in their fixed order: the start direction is in
// place before the blend colour and the shader, so that whatever the direction's own update reads
// of the object is still the kind's plain state.
#include "engine/objects/type_recipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/shader.h"
#include "engine/objects/active.h"
#include "tests/support/test_picture.h"

namespace {

// An object that notes what it wore each time its direction was set.
class DirectionWatcher : public Active {
public:
    using Active::Active;

    void set_direction(int value) override
    {
        seen.push_back({value, blend_color, shader});
        Active::set_direction(value);
    }

    struct Seen {
        int direction;
        Color blend;
        Shader* shader;
    };
    std::vector<Seen> seen;
};

struct RecipeCase {
    const char* name;
    std::optional<int> start_direction;
    std::vector<int> random_directions;
    int expected_direction;
};

TEST(TypeRecipe, TheStartDirectionComesBeforeTheBlendColourAndTheShader)
{
    TestPicture picture(4, 4);
    static const DirectionRecord rows[] = {{0, 0, 0, 100, false, 0, 1}};
    static const std::uint16_t frames[] = {0};
    static const int random_directions[] = {5};
    Shader hue;
    const ShaderParameter parameters[] = {{"fHue", 0.25}};
    const RecipeCase cases[] = {
        {"a constant start direction", 16, {}, 16},
        {"a random start direction", std::nullopt, {5}, 5},
    };
    for (const RecipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveType type;
        type.name = "Watched";
        type.type_id = 7;
        type.bank = &picture.image;
        type.directions = rows;
        type.frames = frames;
        type.blend_colour = ColorSpec{10, 20, 30, 40};
        type.shader = &hue;
        type.shader_parameters = parameters;
        type.start_direction = c.start_direction;
        if (!c.random_directions.empty())
            type.random_start_directions = random_directions;
        ClassAnimation animation;
        DirectionWatcher object("Watched", 0, 0, 7);
        construct_type(object, type, animation);

        ASSERT_EQ(object.seen.size(), 1u);
        EXPECT_EQ(object.seen[0].direction, c.expected_direction);
        EXPECT_EQ(object.seen[0].blend, Color(255, 255, 255, 255)) << "the blend colour came first";
        EXPECT_EQ(object.seen[0].shader, nullptr) << "the shader came first";
        EXPECT_EQ(object.get_direction(), c.expected_direction);
        EXPECT_EQ(object.blend_color, Color(10, 20, 30, 40));
        EXPECT_EQ(object.shader, &hue);
        EXPECT_EQ(object.get_shader_parameter("fHue"), 0.25);
        delete animation.table;
    }
}

}  // namespace
