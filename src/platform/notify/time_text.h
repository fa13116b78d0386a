#pragma once
// Times as text: UTC in ISO 8601 ("2026-12-25T09:30:00Z", with ".250" when
// the time has milliseconds), the calendar form the user's service manager
// reads ("2026-12-25 09:30:00 UTC"), and a field codec so behaviours can
// keep a time point as a field (read and written as UTC ISO 8601 text).
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/type_registry.h"
#include "platform/notify/notification.h"

namespace sl {

std::string utcIsoText(TimePoint t);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff]Z"; nullopt for anything else.
std::optional<TimePoint> parseUtcIso(std::string_view text);
std::string serviceManagerCalendarText(TimePoint t);
// Milliseconds since 1970 UTC, as the scheduler stores them.
long long unixMillis(TimePoint t);
TimePoint fromUnixMillis(long long ms);

template <>
struct FieldCodec<TimePoint, void> {
  static void read(TimePoint& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a UTC time as text (YYYY-MM-DDTHH:MM:SSZ)");
    auto t = parseUtcIso(j.get<std::string>());
    if (!t) ctx.fail("expected a UTC time as text (YYYY-MM-DDTHH:MM:SSZ), not '" + j.get<std::string>() + "'");
    v = *t;
  }
  static Json write(const TimePoint& v) { return utcIsoText(v); }
};

}  // namespace sl
