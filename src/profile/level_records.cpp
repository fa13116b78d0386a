/*
 * Turns a won run into stars and records. storeWin reads the level's old record, works out the new
 * one in memory, then writes just the values that differ in one transaction. Its Result carries
 * both states, so a caller can show what changed.
 */
#include "profile/level_records.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/pref_store.h"
#include "profile/grants.h"
#include "profile/profile_keys.h"

namespace sl::records {

namespace keys = profile_keys;

namespace {
std::optional<float> readReal(const char* base, int e, int l) {
  const std::string key = keys::levelNumbered(base, e, l);
  // Checking for the key first keeps a stored 0 distinct from no record.
  if (!Prefs::has(key)) return std::nullopt;
  return Prefs::getFloat(key, 0.0f);
}
bool usable(float v) { return std::isfinite(v) && v >= 0; }
}  // namespace

Record read(int e, int l) {
  Record r;
  r.bestTime = readReal(keys::BestTime, e, l);
  r.bestAir = readReal(keys::BestAir, e, l);
  r.stars = std::clamp(Prefs::getInt(keys::levelNumbered(keys::Stars, e, l), 0), 0, 3);
  return r;
}

// With targets of 60 s and 20 coins, a run of 58 s with 15 coins earns 2 stars: finish and time.
int starsFor(const Run& run, const Targets& t) {
  int stars = 1;
  if (t.time <= 0 || (usable(run.time) && run.time <= t.time)) ++stars;
  if (t.coins <= 0 || run.coins >= t.coins) ++stars;
  return stars;
}

Result storeWin(int e, int l, const Run& run, const Targets& t) {
  Result res;
  res.run = run;
  res.before = read(e, l);
  res.after = res.before;
  res.stars = starsFor(run, t);
  if (usable(run.time) && (!res.before.bestTime || run.time < *res.before.bestTime)) {
    // A first win stores its time but doesn't count as a new best, since there was none to beat.
    res.newTime = res.before.bestTime.has_value();
    res.after.bestTime = run.time;
  }
  if (usable(run.air) && (!res.before.bestAir || run.air > *res.before.bestAir)) {
    res.newAir = res.before.bestAir.has_value();
    res.after.bestAir = run.air;
  }
  res.after.stars = std::max(res.before.stars, res.stars);
  res.stored = grants::storeTogether("level records", [&] {
    bool ok = true;
    // The two optionals differ only if the run's time was assigned above, so the dereference has a
    // value.
    if (res.after.bestTime != res.before.bestTime)
      ok &= Prefs::setFloat(keys::levelNumbered(keys::BestTime, e, l), *res.after.bestTime);
    if (res.after.bestAir != res.before.bestAir)
      ok &= Prefs::setFloat(keys::levelNumbered(keys::BestAir, e, l), *res.after.bestAir);
    if (res.after.stars != res.before.stars)
      ok &= Prefs::setInt(keys::levelNumbered(keys::Stars, e, l), res.after.stars);
    // One failed write makes this false, which gives up the whole set.
    return ok;
  });
  if (!res.stored) {
    // Nothing was kept: what the panel shows must say so.
    res.after = res.before;
    res.newTime = res.newAir = false;
  }
  return res;
}

int totalStars(int e, int levels) {
  int sum = 0;
  for (int l = 0; l < levels; ++l) sum += read(e, l).stars;
  return sum;
}

}  // namespace sl::records
