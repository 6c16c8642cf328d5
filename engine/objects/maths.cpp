/*
 * Does the number work of event expressions: comparing, rounding, fitting values into ranges and
 * shaping waves. The range functions widen to double and narrow through to_float, and their int
 * twins pass that float on to round_half_away. Wrapping, mirroring and the waves are built from
 * map_range and positive_fmod, so a change to either reaches them all. Nothing is remembered
 * between calls; the stash functions write to a place that the caller owns.
 */
#include "engine/objects/maths.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

float to_float(double x)
{
    return static_cast<float>(x);
}

// The bounds may come in either order. A not-a-number v fails both tests and is returned
// unchanged.
double clamp_between(double v, double a, double b)
{
    double lo = std::min(a, b), hi = std::max(a, b);
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr double two_pi_float = 6.2831855;  // 2 pi rounded to a float, as the game has it

}  // namespace

int saturate_to_int(double x)
{
    if (std::isnan(x))
        return 0;
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined behaviour.
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

float floor_mod(float a, float b)
{
    const float quotient = a / b;
    // Flooring rather than truncating gives the result the sign of b: for -1 and 3 the quotient
    // floors to -1, and -1 + 3 = 2.
    const float whole = std::floor(quotient);
    return to_float(double(a) - double(whole) * b);
}

bool compare_by_operator(float a, float b, int code)
{
    switch (code) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a > b;
    case 3: return a < b;
    case 4: return a >= b;
    case 5: return a <= b;
    default: return false;
    }
}

float select_by_comparison(float a, float b, int code, float x, float y)
{
    return compare_by_operator(a, b, code) ? x : y;
}

int select_by_comparison_int(float a, float b, int code, float x, float y)
{
    return round_half_away(select_by_comparison(a, b, code, x, y));
}

std::string select_string_by_comparison(float a, float b, int code, const std::string& s1, const std::string& s2)
{
    return compare_by_operator(a, b, code) ? s1 : s2;
}

int round_half_away(float x)
{
    if (x > 0)
        return saturate_to_int(std::floor(to_float(x + 0.5f)));
    // Not-a-number also lands here and becomes 0 in saturate_to_int. A negative half moves down:
    // -2.5 becomes -3.
    return saturate_to_int(std::ceil(to_float(x - 0.5f)));
}

int round_int(double x)
{
    // Halves go up here, unlike in round_half_away: 2.5 gives 3 but -2.5 gives -2.
    double k = std::floor(x + 0.5);
    return saturate_to_int(x - k > 0.5 ? k + 1 : k);
}

float clamp_value(float v, float a, float b)
{
    return to_float(clamp_between(v, a, b));
}

float nearest_of_two(float v, float a, float b)
{
    return std::fabs(double(v) - a) <= std::fabs(double(v) - b) ? a : b;
}

float normalize_in_range(float v, float lo, float hi, bool clamp)
{
    // Equal bounds divide by zero: the clamp turns an infinity into 0 or 1, but not-a-number, from
    // v equal to both, passes through.
    double t = (double(v) - lo) / (double(hi) - lo);
    return to_float(clamp ? clamp_between(t, 0.0, 1.0) : t);
}

float map_range(float v, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp)
{
    // Unclamped input extrapolates: 15 from 0..10 onto 100..200 gives 250, or 200 with clamp. The
    // output range may run backwards.
    double out = out_lo + (double(v) - in_lo) * (double(out_hi) - out_lo) / (double(in_hi) - in_lo);
    return to_float(clamp ? clamp_between(out, out_lo, out_hi) : out);
}

float positive_fmod(float a, float b)
{
    // std::fmod keeps the sign of a, so b is added and the remainder taken again: for -1 and 3 the
    // steps are -1, 2, 2; for 4 and 3 they are 1, 4, 1.
    float inner = to_float(std::fmod(double(a), double(b)));
    float shifted = to_float(double(b) + inner);
    return to_float(std::fmod(double(shifted), double(b)));
}

float wrap_into_range(float v, float lo, float hi)
{
    // Scales to 0..1, keeps the fraction and scales back: -90 in 0..360 goes -0.25, 0.75, 270.
    return map_range(positive_fmod(normalize_in_range(v, lo, hi, false), 1.0f), 0.0f, 1.0f, lo, hi, false);
}

float interpolate(float t, float a, float b, bool clamp)
{
    double out = a + (double(b) - a) * t;
    return to_float(clamp ? clamp_between(out, a, b) : out);
}

float mirror_into_range(float v, float lo, float hi)
{
    if (hi > lo) {
        // The reflection repeats every two widths, measured from the upper bound: 12 in 0..10 is 2
        // past it, and |2 - 10| + 0 = 8.
        double d = double(hi) - lo;
        return to_float(std::fabs(double(positive_fmod(to_float(v - double(hi)), to_float(2 * d))) - d) + lo);
    }
    double d = double(lo) - hi;
    return to_float(std::fabs(double(positive_fmod(to_float(v - double(lo)), to_float(2 * d))) - d) + hi);
}

float approach_value(float v, float step, float target)
{
    // The min and max stop the move at target, provided step is not negative; a negative step
    // leads away from it.
    if (target > v)
        return to_float(std::min(double(v) + step, double(target)));
    return to_float(std::max(double(v) - step, double(target)));
}

double absolute_value(double x)
{
    return std::fabs(x);
}

float wave_value(int type, float v, float in_lo, float in_hi, float out_lo, float out_hi)
{
    switch (type) {
    case 0:
    case 1: {
        // One input period becomes one full turn, and the -1..1 result is then stretched over the
        // output range, so a sine starts midway and a cosine at out_hi.
        float t = map_range(v, in_lo, in_hi, 0.0f, float(two_pi_float), false);
        double shape = type == 0 ? std::sin(double(t)) : std::cos(double(t));
        return map_range(to_float(shape), -1.0f, 1.0f, out_lo, out_hi, false);
    }
    case 2:
        return wrap_into_range(map_range(v, in_lo, in_hi, out_lo, out_hi, false), out_lo, out_hi);
    case 3:
        // Swapping the output bounds makes the saw fall. At in_lo itself the map gives out_hi,
        // which the wrap turns into out_lo.
        return wrap_into_range(map_range(v, in_lo, in_hi, out_hi, out_lo, false), out_lo, out_hi);
    case 4: {
        // Half a period covers the whole output range and the mirror folds the rest back: with
        // 0..10 onto 0..100, 7.5 maps to 150 and returns as 50.
        float half = to_float(in_lo + (double(in_hi) - in_lo) / 2);
        return mirror_into_range(map_range(v, in_lo, half, out_lo, out_hi, false), out_lo, out_hi);
    }
    case 5: {
        float u = wrap_into_range(v, in_lo, in_hi);
        return u < in_lo + (double(in_hi) - in_lo) / 2 ? out_lo : out_hi;
    }
    default:
        return 0.0f;
    }
}

int clamp_int(float v, float a, float b) { return round_half_away(clamp_value(v, a, b)); }
int nearest_of_two_int(float v, float a, float b) { return round_half_away(nearest_of_two(v, a, b)); }
int normalize_in_range_int(float v, float lo, float hi, bool clamp) { return round_half_away(normalize_in_range(v, lo, hi, clamp)); }
int positive_fmod_int(float a, float b) { return round_half_away(positive_fmod(a, b)); }
// Rounding comes after the wrap, so hi can be reached: 9.6 in 0..10 gives 10.
int wrap_into_range_int(float v, float lo, float hi) { return round_half_away(wrap_into_range(v, lo, hi)); }
int interpolate_int(float t, float a, float b, bool clamp) { return round_half_away(interpolate(t, a, b, clamp)); }
int mirror_into_range_int(float v, float lo, float hi) { return round_half_away(mirror_into_range(v, lo, hi)); }
int approach_value_int(float v, float step, float target) { return round_half_away(approach_value(v, step, target)); }

int map_range_int(float v, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp)
{
    return round_half_away(map_range(v, in_lo, in_hi, out_lo, out_hi, clamp));
}

int wave_value_int(int type, float v, float in_lo, float in_hi, float out_lo, float out_hi)
{
    return round_half_away(wave_value(type, v, in_lo, in_hi, out_lo, out_hi));
}

double sin_degrees(double x) { return std::sin(x * 0.017453292519943295); }
double cos_degrees(double x) { return std::cos(x * 0.017453292519943295); }
double atan2_degrees(double y, double x) { return std::atan2(y, x) * 57.29577951308232; }

// The returned reference is place itself, read only when pow_stashed runs, so another stash into
// the same place before then would replace the operand.
double& stash_pow_operand(double x, double& place)
{
    place = x;
    return place;
}

double pow_stashed(const double& place, double exponent)
{
    return std::pow(place, exponent);
}

double& stash_mod_operand(double x, double& place)
{
    place = x;
    return place;
}

double fmod_stashed(const double& place, double divisor)
{
    return std::fmod(place, divisor);
}
