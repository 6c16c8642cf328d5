// The game's random generator: one process-wide 32-bit linear congruential state (multiplier
// 214013, increment 2531011), each step sampling bits 16-30 as a number from 0 to 32767.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

void set_random_seed(std::uint32_t seed);
std::uint32_t random_seed();
void seed_random_from_time();

// 0 to n - 1 for n up to 32768, 0 to 32767 beyond; n = 0 gives 0 without a step. A negative n
// takes a step and gives 0.
int randrange(int n);
// True with a chance of a in b.
bool random_chance(int a, int b);
// One of the values, chosen by randrange; prints "Invalid pick_random count!" and gives 0 when
// there are none.
int pick_random(std::initializer_list<int> values);
int pick_random(std::span<const int> values);
// lo + (hi - lo) * r / 32767: both bounds reachable.
float random_float_range(float lo, float hi);
int random_int_range(float lo, float hi);
