/*
 * Keeps the list of quality levels, the index of the chosen one and a version number that rises
 * when either is replaced, so a change can be noticed by comparing numbers. The list starts with
 * the built-in levels; load swaps in a whole new list or, on an error, leaves the old one as it
 * was.
 */
#include "platform/render/quality.h"

#include "platform/core/log.h"

namespace sl {

// Values are matched to fields by position, and load takes its fallbacks by row, so the order of
// both columns and rows matters.
std::vector<QualityLevel> QualityLevels::defaults() {
  //  name          draw  aniso particles msaa fog  vsync shadow map, distance, filter  occlusion
  return {
      {"Low",         350,  1,  0.35f,  0,   true, true, 0,    0,   0,  0},
      {"Medium",      600,  2,  0.65f,  0,   true, true, 1024, 60,  0,  0},
      {"High",        1000, 4,  1.0f,   4,   true, true, 2048, 100, 1,  0},
      {"Very High",   1400, 8,  1.0f,   4,   true, true, 2048, 140, 1,  0.5f},
      {"Ultra",       2000, 16, 1.0f,   8,   true, true, 4096, 180, 2,  0.6f},
      {"Cinematic",   3000, 16, 1.0f,   8,   true, true, 4096, 240, 2,  0.6f},
      {"Showroom",    1000, 16, 1.0f,   8,   true, true, 4096, 40,  2,  0.6f},
  };
}

QualityLevels::QualityLevels() : levels_(defaults()) {}

QualityLevels& QualityLevels::global() {
  static QualityLevels q;
  return q;
}

const QualityLevel& QualityLevels::level(int index) const {
  // An index outside the list gets what level() returns without an argument, not an error.
  if (index < 0 || index >= count()) return level();
  return levels_[static_cast<std::size_t>(index)];
}

bool QualityLevels::set(int index) {
  if (index < 0 || index >= count()) {
    Log::error("Quality level " + std::to_string(index) + " does not exist; it stays at " +
               std::to_string(current_));
    return false;
  }
  // Choosing the present level again succeeds but leaves the version alone.
  if (index != current_) {
    current_ = index;
    ++version_;
  }
  return true;
}

std::vector<std::string> QualityLevels::names() const {
  std::vector<std::string> out;
  for (const auto& l : levels_) out.push_back(l.name);
  return out;
}

bool QualityLevels::load(const nlohmann::json& doc) {
  // The order of the tests matters: a key may be looked up in a const json object only once it is
  // known to be there.
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty()) {
    Log::error("Quality levels not loaded: expected {\"levels\": [...]}");
    return false;
  }
  std::vector<QualityLevel> base = defaults();
  std::vector<QualityLevel> out;
  try {
    for (std::size_t i = 0; i < doc["levels"].size(); ++i) {
      const auto& j = doc["levels"][i];
      if (!j.is_object()) throw std::runtime_error("level " + std::to_string(i) + " is not an object");
      // Values left out come from the built-in level at the same place, so a first entry of just
      // {"drawDistance": 500} is "Low" with a longer view. Entries past the built-in ones start
      // from the last of them, name included.
      QualityLevel l = i < base.size() ? base[i] : base.back();
      // value() throws when a key is present with an unfitting type, such as text for a number;
      // the catch below then rejects the whole document.
      l.name = j.value("name", l.name);
      l.drawDistance = j.value("drawDistance", l.drawDistance);
      l.anisotropy = j.value("anisotropy", l.anisotropy);
      l.particleDensity = j.value("particleDensity", l.particleDensity);
      l.msaaSamples = j.value("msaaSamples", l.msaaSamples);
      l.fog = j.value("fog", l.fog);
      l.vsync = j.value("vsync", l.vsync);
      l.shadowMapSize = j.value("shadowMapSize", l.shadowMapSize);
      l.shadowDistance = j.value("shadowDistance", l.shadowDistance);
      l.shadowFilter = j.value("shadowFilter", l.shadowFilter);
      l.ambientOcclusion = j.value("ambientOcclusion", l.ambientOcclusion);
      // Zero is allowed except for the draw distance; the built-in "Low" itself has a shadow map
      // size of 0.
      if (l.drawDistance <= 0 || l.particleDensity < 0 || l.particleDensity > 1 || l.msaaSamples < 0 ||
          l.msaaSamples > 16 || l.shadowMapSize < 0 || l.shadowMapSize > 8192 || l.shadowDistance < 0 ||
          l.shadowFilter < 0 || l.shadowFilter > 2 || !(l.ambientOcclusion >= 0 && l.ambientOcclusion <= 1))
        throw std::runtime_error("level " + std::to_string(i) + " has a value out of range");
      out.push_back(l);
    }
  } catch (const std::exception& e) {
    Log::error(std::string("Quality levels not loaded: ") + e.what());
    return false;
  }
  // Reached only when every entry passed. References got earlier from level(index) point into the
  // old list and must not be used after this.
  levels_ = std::move(out);
  // With a shorter list the last level is taken: index 5 of 3 levels becomes 2. The list is not
  // empty, so the index cannot fall below 0.
  if (current_ >= count()) current_ = count() - 1;
  // Raised even if the index stays, as the values behind it may differ.
  ++version_;
  return true;
}

}  // namespace sl
