// The expression helpers that event code and generated constructors call: comparisons by
// operator code, rounding, ranges, waves and angles. The float functions compute in double
// precision and return the result rounded to float; each has an int twin that rounds its result
// half away from zero.
#pragma once

#include <string>

// Operator codes: 0 ==, 1 !=, 2 >, 3 <, 4 >=, 5 <=; any other code is never true.
bool compare_by_operator(float a, float b, int code);
float select_by_comparison(float a, float b, int code, float x, float y);
int select_by_comparison_int(float a, float b, int code, float x, float y);
std::string select_string_by_comparison(float a, float b, int code, const std::string& s1, const std::string& s2);

// Truncates toward zero; not-a-number gives 0 and values beyond the int range saturate.
int saturate_to_int(double x);

// a - floor(a / b) * b with every step rounded to float: the remainder with the sign of b.
float floor_mod(float a, float b);

// Halves go away from zero. Not-a-number gives 0; values beyond the int range saturate.
int round_half_away(float x);
int round_int(double x);

float clamp_value(float v, float a, float b);  // into the range between a and b, either order
float nearest_of_two(float v, float a, float b);  // a on a tie
float normalize_in_range(float v, float lo, float hi, bool clamp);
float map_range(float v, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp);
float positive_fmod(float a, float b);  // the remainder with the sign of b
float wrap_into_range(float v, float lo, float hi);  // lo included, hi excluded
float interpolate(float t, float a, float b, bool clamp);
float mirror_into_range(float v, float lo, float hi);  // reflected back and forth between the bounds
float approach_value(float v, float step, float target);  // towards target without passing it
double absolute_value(double x);
// One period spans in_lo to in_hi. Types: 0 sine, 1 cosine, 2 rising saw, 3 falling saw,
// 4 triangle, 5 square; other types give 0.
float wave_value(int type, float v, float in_lo, float in_hi, float out_lo, float out_hi);

int clamp_int(float v, float a, float b);
int nearest_of_two_int(float v, float a, float b);
int normalize_in_range_int(float v, float lo, float hi, bool clamp);
int map_range_int(float v, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp);
int positive_fmod_int(float a, float b);
int wrap_into_range_int(float v, float lo, float hi);
int interpolate_int(float t, float a, float b, bool clamp);
int mirror_into_range_int(float v, float lo, float hi);
int approach_value_int(float v, float step, float target);
int wave_value_int(int type, float v, float in_lo, float in_hi, float out_lo, float out_hi);

inline constexpr double radians_per_degree = 0.017453292519943295;
inline constexpr double degrees_per_radian = 57.29577951308232;

double sin_degrees(double x);
double cos_degrees(double x);
double atan2_degrees(double y, double x);  // -180 to 180

// Generated expressions park the left operand of a power or remainder first, then apply it.
double& stash_pow_operand(double x, double& place);
double pow_stashed(const double& place, double exponent);
double& stash_mod_operand(double x, double& place);
double fmod_stashed(const double& place, double divisor);  // the sign of the dividend
