// Loading a room's scenery into a layer background: 500 tiles of 44 x 44 pasted into the
// picture and 500 into the obstacle mask, deferred, then the one repaint of both. The second
// benchmark adds the draw that uploads the picture; it needs a display (run it under xvfb-run).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/frame.h"
#include "engine/graphics/image.h"
#include "engine/objects/layer_background.h"

namespace {

constexpr int tile_size = 44, tiles_across = 10, tile_count = 500;

// A tileset of 10 x 10 tiles, opaque with soft-edged holes, as the room tilesets are.
class Tileset {
public:
    Tileset() : pixels_(std::size_t(tile_size * tiles_across) * tile_size * tiles_across)
    {
        const int side = tile_size * tiles_across;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int alpha = (x % tile_size + y % tile_size) % 16 == 0 ? 0 : (x * y) % 7 == 0 ? 128 : 255;
                pixels_[x + std::size_t(y) * side] = std::uint32_t(x & 0xFF) | std::uint32_t(y & 0xFF) << 8 |
                                                     std::uint32_t((x ^ y) & 0xFF) << 16 | std::uint32_t(alpha) << 24;
            }
        image.pixels = pixels_.data();
        image.width = image.height = side;
    }

    Image image;

private:
    std::vector<std::uint32_t> pixels_;
};

// A frame with one layer whose background a room's pastes are loaded into.
class Room {
public:
    Room() : frame("benchmark", 930, 524, Color(), 0, nullptr), layer(frame.add_layer(1.0, 1.0, true))
    {
        layer.create_background();
    }

    // Forgets the last room, then pastes every tile into the picture and into the mask, deferred.
    void paste()
    {
        layer.clear_background();
        for (int i = 0; i < tile_count; ++i) {
            const int source_x = (i % tiles_across) * tile_size;
            const int source_y = (i / tiles_across % tiles_across) * tile_size;
            const int x = (i * 37) % 930 - 20, y = (i * 53) % 524 - 20;
            for (int type : {0, 1})
                layer.background->paste(&tileset.image, x, y, source_x, source_y, tile_size, tile_size, type, true);
        }
    }

    Tileset tileset;
    Frame frame;
    Layer& layer;
};

void PasteAndRebuild(benchmark::State& state)
{
    Room room;
    for (auto _ : state) {
        room.paste();
        room.layer.background->rebuild();
        benchmark::DoNotOptimize(room.frame.background_obstacle_at(100, 100));
    }
    state.SetItemsProcessed(state.iterations() * tile_count * 2);
}
BENCHMARK(PasteAndRebuild)->Unit(benchmark::kMillisecond);

GLFWwindow* open_hidden_window()
{
    if (!std::getenv("DISPLAY") || !glfwInit())
        return nullptr;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(930, 524, "benchmark", nullptr, nullptr);
    if (!window)
        return nullptr;
    glfwMakeContextCurrent(window);
    glewInit();
    glViewport(0, 0, 930, 524);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 930, 524, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    return window;
}

void PasteRebuildAndUpload(benchmark::State& state)
{
    GLFWwindow* window = open_hidden_window();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    {
        Room room;
        for (auto _ : state) {
            room.paste();
            room.layer.draw();
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * tile_count * 2);
    }  // the background's texture goes while the context lives
    glfwDestroyWindow(window);
    glfwTerminate();
}
BENCHMARK(PasteRebuildAndUpload)->Unit(benchmark::kMillisecond);

}  // namespace
