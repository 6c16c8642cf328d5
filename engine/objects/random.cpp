/*
 * Draws every number from one shared state. Each helper goes through step(), directly or by way of
 * randrange, so the order of calls decides what each one gets, and setting the same seed replays
 * the same sequence.
 */
#include "engine/objects/random.h"

#include <ctime>
#include <iostream>

#include "engine/objects/maths.h"

namespace {

std::uint32_t state = 0;

int step()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace

void set_random_seed(std::uint32_t seed)
{
    state = seed;
}

std::uint32_t random_seed()
{
    return state;
}

void seed_random_from_time()
{
    state = static_cast<std::uint32_t>(std::time(nullptr));
}

int randrange(int n)
{
    if (n == 0)
        return 0;
    int sample = step();
    if (n < 0)
        return 0;
    // The divisor is the width of one band of samples: for n = 10 it is 3277, so a sample of 3276
    // gives 0 and 32767 gives 9.
    return static_cast<int>(static_cast<unsigned>(sample) / static_cast<unsigned>(32767 / n + 1));
}

bool random_chance(int a, int b)
{
    // With b = 0 the draw is 0, so the answer is true for a positive a.
    return randrange(b) < a;
}

int pick_random(std::initializer_list<int> values)
{
    return pick_random(std::span<const int>(values.begin(), values.size()));
}

int pick_random(std::span<const int> values)
{
    if (values.empty()) {
        std::cout << "Invalid pick_random count!" << std::endl;
        return 0;
    }
    int position = randrange(static_cast<int>(values.size()));
    return values[position];
}

float random_float_range(float lo, float hi)
{
    double sample = step();
    return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - lo) * (sample / 32767.0));
}

int random_int_range(float lo, float hi)
{
    return round_half_away(random_float_range(lo, hi));
}
