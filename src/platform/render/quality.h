#pragma once
// Graphics quality levels by index 0..6, each a named set of render
// settings. Indices 0, 1 and 2 are the settings panel's low, medium and
// high; 6 is the showroom look of the vehicle selection (sharp shadows
// close by, the most samples). The table can be
// replaced from data; the built-in one holds the initial values.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl {

// What a level changes is what a player sees: how far the world is drawn,
// how sharp and how far the sun's shadows reach and how soft their edges
// are, how many particles the effects emit, whether edges are smoothed and
// whether creases and contacts are darkened (ambient occlusion).
struct QualityLevel {
  std::string name;
  float drawDistance = 1000;   // metres to the far plane
  float anisotropy = 1;        // texture filtering
  float particleDensity = 1;   // share of particles emitted, 0..1
  int msaaSamples = 0;         // samples per pixel (anti-aliasing); 0 off
  bool fog = true;
  bool vsync = true;
  int shadowMapSize = 0;       // texels on a side of the shadow map; 0: no shadows
  float shadowDistance = 0;    // metres from the camera that shadows reach
  int shadowFilter = 0;        // soft edges: 0 one filtered tap, 1 a 3x3 kernel, 2 a 5x5 kernel
  float ambientOcclusion = 0;  // darkening of creases and contacts, 0 off .. 1
  bool operator==(const QualityLevel&) const = default;
};

class QualityLevels {
 public:
  // The built-in table of seven levels.
  QualityLevels();
  static std::vector<QualityLevel> defaults();
  // The engine's quality setting that game code changes by index and the
  // render system applies.
  static QualityLevels& global();

  // Replaces the table from JSON: {"levels": [{"name": ..., field: value...}, ...]}.
  // Fields left out keep their built-in values. On a bad document nothing
  // changes and false is returned with a log line.
  bool load(const nlohmann::json& doc);

  int count() const { return static_cast<int>(levels_.size()); }
  int current() const { return current_; }
  const QualityLevel& level() const { return levels_[static_cast<std::size_t>(current_)]; }
  const QualityLevel& level(int index) const;
  // Sets the level by index. An index outside the table keeps the level
  // as it was and writes an error line; returns whether it changed.
  bool set(int index);
  std::vector<std::string> names() const;
  // Bumped on every change so renderers can re-apply the settings.
  unsigned version() const { return version_; }

 private:
  std::vector<QualityLevel> levels_;
  int current_ = 2;
  unsigned version_ = 0;
};

}  // namespace sl
