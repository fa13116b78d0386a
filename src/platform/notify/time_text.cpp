/*
 * Converts time points to and from Unix milliseconds and UTC text. Both writers split a time
 * through utcParts(), and the parser checks its fields before building a time from them. A time
 * the calendar functions cannot represent is written as empty text, while unacceptable input
 * parses to nullopt.
 */
#include "platform/notify/time_text.h"

#include <cstdio>
#include <ctime>

namespace sl {
namespace {

bool utcParts(TimePoint t, std::tm& out, int& millis) {
  long long ms = unixMillis(t);
  long long secs = ms / 1000;
  millis = static_cast<int>(ms % 1000);
  // Division rounds toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and -1
  // ms, corrected to second -1 and 999 ms.
  if (millis < 0) {
    millis += 1000;
    secs -= 1;
  }
  std::time_t tt = static_cast<std::time_t>(secs);
  return gmtime_r(&tt, &out) != nullptr;
}

}  // namespace

long long unixMillis(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

TimePoint fromUnixMillis(long long ms) {
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(ms)));
}

std::string utcIsoText(TimePoint t) {
  std::tm tm{};
  int millis = 0;
  if (!utcParts(t, tm, millis)) return "";
  char buf[48];
  if (millis)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Milliseconds are dropped, so 09:30:00.250 is written as 09:30:00.
std::string serviceManagerCalendarText(TimePoint t) {
  std::tm tm{};
  int millis = 0;
  if (!utcParts(t, tm, millis)) return "";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<TimePoint> parseUtcIso(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
  std::string str(text);
  // The widths are upper limits, so a one-digit month would also match. Requiring 19 characters
  // consumed rejects it and makes substr(19) valid.
  if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6 || n != 19)
    return std::nullopt;
  std::string_view rest = text.substr(19);
  int millis = 0;
  if (!rest.empty() && rest[0] == '.') {
    rest.remove_prefix(1);
    int digits = 0;
    while (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
      // Digits past the third are read but ignored: ".2509" gives 250.
      if (digits < 3) millis = millis * 10 + (rest[0] - '0');
      ++digits;
      rest.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    // Short fractions are scaled up to milliseconds: ".5" goes from 5 to 50 to 500.
    for (int i = digits; i < 3; ++i) millis *= 10;
  }
  if (rest != "Z") return std::nullopt;
  // Second 60 is let through, and timegm() carries it over: 09:30:60 becomes 09:31:00.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm() reads the fields as UTC whatever the local time zone, and writes the normalised date
  // back into tm for the check below.
  std::time_t secs = timegm(&tm);
  // timegm normalises 31 February into March: such a date is no date.
  if (tm.tm_mday != d || tm.tm_mon != mo - 1) return std::nullopt;
  return fromUnixMillis(static_cast<long long>(secs) * 1000 + millis);
}

}  // namespace sl
