// One tick of a frame full of plain instances, and the drain of a large destroy queue.
#include <benchmark/benchmark.h>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"

namespace {

void fill(Frame& frame, int count)
{
    for (int layer = 0; layer < 4; ++layer)
        frame.add_layer(1.0, 1.0, true);
    for (int i = 0; i < count; ++i)
        frame.add_object(new FrameObject("plain", i, i, i % 64), i % 4);
}

void BM_FrameTick(benchmark::State& state)
{
    Frame frame("Bench", 930, 524, Color(), 0, nullptr);
    fill(frame, static_cast<int>(state.range(0)));
    for (auto _ : state)
        frame.update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameTick)->Arg(1000)->Arg(100000);

// Destroys every other instance of a frame in one tick; the drain must stay linear.
void BM_DestroyQueued(benchmark::State& state)
{
    const int destroyed = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Frame frame("Bench", 930, 524, Color(), 0, nullptr);
        fill(frame, destroyed * 2);
        for (int i = 0; i < destroyed * 2; i += 2)
            frame.instances[i]->destroy();
        state.ResumeTiming();
        frame.update(0.0f);
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * destroyed);
}
BENCHMARK(BM_DestroyQueued)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
