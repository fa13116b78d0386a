#pragma once
// The follow camera of normal driving: stays `followDistance` behind and
// `followHeight` above its target, turning and rising with it smoothly
// (`damping`: share of the gap closed per second), and looks at the target.
// The first time it runs after being switched on it jumps straight to its
// place.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {

template <class T> class TypeBuilder;
class Object;

class FollowCamera : public Behaviour {
 public:
  Ref<Object> target;      // when empty: the first object tagged `targetTag`
  std::string targetTag;   // empty: no search
  float followHeight = 2.5f;
  float followDistance = 6;
  float damping = 3;
  float lookHeight = 1;    // looks at this height above the target's origin

  void onEnable() override { snap_ = true; }
  void onAfterFrame() override;
  static void describe(TypeBuilder<FollowCamera>& t);

 private:
  bool snap_ = true;
  float yaw_ = 0;
  float height_ = 0;
};

}  // namespace sl
