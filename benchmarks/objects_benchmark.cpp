// Pixel-exact collision of two rotated, scaled sprites, and the per-tick animation advance of
// many animated objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/objects/active.h"

namespace {

// A 64 x 64 picture opaque only in its left half: two of them facing apart overlap in their boxes
// but share no pixel, so the test scans the whole overlap (the slowest answer).
struct HalfPicture {
    HalfPicture() : pixels(64 * 64, 0)
    {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                pixels[x + y * 64] = 0xFFFFFFFF;
        image.pixels = pixels.data();
        image.width = image.height = 64;
        image.hot_x = image.hot_y = 32;
    }
    std::vector<std::uint32_t> pixels;
    Image image;
};

std::unique_ptr<Active> make_active(AnimationTable& table, int x, int y)
{
    auto active = std::make_unique<Active>("Bench", x, y, 1);
    active->animation_table = &table;
    active->init_collision();
    return active;
}

void BM_RotatedSpriteMaskCollision(benchmark::State& state)
{
    HalfPicture picture;
    AnimationTable table;
    table.add_direction(0, 0, 0, 100, true, 0);
    table.add_frame(0, 0, &picture.image);
    table.fill_missing_directions();
    auto left = make_active(table, 100, 100), right = make_active(table, 110, 100);
    left->set_angle(30);
    left->set_scale(1.5);
    right->set_angle(210);  // the opaque halves point away from each other
    right->set_scale(1.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(left->overlaps(right.get()));
}
BENCHMARK(BM_RotatedSpriteMaskCollision);

void BM_ActiveUpdates(benchmark::State& state)
{
    std::vector<std::unique_ptr<Image>> frames;
    AnimationTable table;
    for (int direction : {0, 8, 16, 24}) {
        table.add_direction(0, direction, 0, 75, true, 1);
        for (int i = 0; i < 6; ++i) {
            frames.push_back(std::make_unique<Image>(0, 4, 4, 8, 8));
            frames.back()->width = frames.back()->height = 16;
            table.add_frame(0, direction, frames.back().get());
        }
    }
    table.fill_missing_directions();
    std::vector<std::unique_ptr<Active>> actives;
    for (int i = 0; i < state.range(0); ++i) {
        actives.push_back(make_active(table, i % 930, i % 524));
        actives.back()->set_direction(i);
    }
    for (auto _ : state)
        for (auto& active : actives)
            active->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActiveUpdates)->Arg(10000);

}  // namespace
