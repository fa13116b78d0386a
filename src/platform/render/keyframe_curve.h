#pragma once
// A keyframe curve: keys of time, value, in-slope and out-slope, cubic
// Hermite segments between neighbouring keys (the left key's out-slope, the
// right key's in-slope), the end values held outside the keys. A key given
// as time and value has both slopes 0.
#include <vector>

namespace sl {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
  bool operator==(const Keyframe&) const = default;
};

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  KeyframeCurve(std::initializer_list<Keyframe> keys);
  explicit KeyframeCurve(std::vector<Keyframe> keys);

  // Keeps the keys ordered by time.
  void addKey(Keyframe k);
  void addKey(float time, float value) { addKey({time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // 0 for a curve without keys.
  float evaluate(float time) const;
  float operator()(float time) const { return evaluate(time); }
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  bool operator==(const KeyframeCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace sl
