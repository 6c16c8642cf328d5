// GLSL shaders compile at the first drawing through them: nothing compiles them ahead, at the
// image preloader or the game frame's start. One that does not compile is named once, when the
// first object drawn through it is drawn, and the game plays and draws on. The shaders are
// process-wide, so this test has a program of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/graphics/shaders.h"
#include "tests/game/play/play_session.h"
#include "tests/support/occurrences.h"

namespace {

// Pixels beyond the references' tolerance, leaving out those under the visible objects drawn
// through the shader, which look different without it.
int differing_outside_objects_of(const Shader* shader, Frame& frame, const Picture& shown, const Picture& reference)
{
    std::vector<bool> left_out(std::size_t(shown.width) * shown.height);
    for (FrameObject* object : frame.instances) {
        if (object->shader != shader || !object->visible)
            continue;
        const Layer& layer = *frame.layers.at(std::size_t(object->layer_index));
        const CollisionBox box = object->get_box();
        const int dx = int(std::floor(frame.scroll_x * layer.scroll_coef_x));
        const int dy = int(std::floor(frame.scroll_y * layer.scroll_coef_y));
        for (int y = std::max(0, box.y1 - dy - 1); y < std::min(shown.height, box.y2 - dy + 1); ++y)
            for (int x = std::max(0, box.x1 - dx - 1); x < std::min(shown.width, box.x2 - dx + 1); ++x)
                left_out[std::size_t(y) * shown.width + x] = true;
    }
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            differing += !left_out[std::size_t(y) * shown.width + x] && !rgb_near(shown.at(x, y), reference.at(x, y), 2);
    return differing;
}

// The edge markers, drawn through the dodge-blur shader, show from the game frame's first drawing
// on, in the screen's corners.
TEST(ShaderFailure, IsNamedOnceAtTheFirstDrawingThroughTheShaderAndTheGameDrawsOn)
{
    WorldFolder world;
    world.write("Data/Shaders/dodgeblur.frag", "#version 120\nvoid main() { gl_FragColor = ; }\n");
    PlaySession play(world.root());
    const std::string report = "Compile error in 35632 (./Data/Shaders/dodgeblur.frag):\n";
    ASSERT_TRUE(play.tick_until([&] { return play.in_game_frame(); }, 30));
    for (const GLSLShader* shader : std::initializer_list<const GLSLShader*>{
             &monochrome_shader, &mixer_shader, &hue_shader, &offset_shader, &dodgeblur_shader})
        EXPECT_FALSE(shader->compiled) << shader->name << " compiled before a drawing needed it";
    EXPECT_EQ(occurrences(play.run().output(), report), 0);

    play.tick();
    EXPECT_EQ(occurrences(play.run().output(), report), 1) << play.run().output();

    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    play.ticks(30);
    EXPECT_EQ(occurrences(play.run().output(), report), 1);
    const std::optional<Picture> start_room =
        read_png_picture(source_tree_path("tests/game/play/references/start_room.png"));
    ASSERT_TRUE(start_room);
    const Picture shown = read_render_target(play.run().manager());
    ASSERT_EQ(shown.rgba.size(), start_room->rgba.size());
    EXPECT_EQ(differing_outside_objects_of(&dodgeblur_shader, *play.run().manager().current_frame, shown, *start_room),
              0)
        << "the start room as it always looks, but for the edge markers";
}

}  // namespace
