#include "play/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace play {

float roundTwoDecimals(float v) {
  double d = static_cast<double>(v);
  if (!std::isfinite(d) || std::fabs(d) >= 1e16) return v;
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  return static_cast<float>(std::nearbyint(d * 100.0) / 100.0);
}

std::string floatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  std::string s(buf);
  // Exponent form as the game shows it: upper-case E, sign, two digits.
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  if (s == "-0") s = "0";
  return s;
}

std::string wholeText(double v) {
  if (!std::isfinite(v)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(v)));
}

bool parseReal(std::string_view text, double& out) {
  std::string s(text);
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  std::size_t e = s.find_last_not_of(" \t\r\n");
  s = s.substr(b, e - b + 1);
  // Always the '.' decimal point, whatever the process locale says.
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  errno = 0;
  double d = strtod_l(s.c_str(), &end, c);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(d)) return false;
  out = d;
  return true;
}

}  // namespace play
