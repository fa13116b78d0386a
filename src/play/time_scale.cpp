/*
 * Scales clock and physics step together: 0.5 gives 0.01 s steps.
 */
#include "play/time_scale.h"

#include "platform/core/engine.h"

namespace play {

void setSlowMotion(float scale) {
  sl::Time& t = sl::gameTime();
  t.scale = scale;
  t.stepLength = scale * kNormalStep;
}

}  // namespace play
