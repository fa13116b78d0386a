#pragma once
// Number texts of the play screen and the rounding of the air-time display.
#include <string>
#include <string_view>

namespace play {

// v rounded to two decimals with halves going to the even neighbour, done on
// v widened to double and stored back as single precision.
float roundTwoDecimals(float v);
// The default text of a single-precision number: up to seven significant
// digits, no trailing zeros ("1", "0.02", "2746", "1.5E+08").
std::string floatText(float v);
// A whole number in plain decimal digits, v truncated towards zero.
std::string wholeText(double v);
// A decimal real number ("3.47", " 12 ", "-0.5"); false for anything else.
bool parseReal(std::string_view text, double& out);

}  // namespace play
