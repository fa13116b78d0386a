#pragma once
// The scene's light: a directional light shining along its object's
// forward, and the sky and fog settings. Without them the renderer's
// defaults (a bright midday) are used.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/renderer.h"

namespace sl {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  static void describe(TypeBuilder<Light>& t);
};

class SkyAndFog : public Component {
 public:
  Color skyTop{0.16f, 0.40f, 0.85f, 1};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
  Color skyBelow{0.55f, 0.60f, 0.62f, 1};
  Color ambient{0.42f, 0.45f, 0.52f, 1};
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  float fogStart = 120;
  float fogEnd = 600;
  static void describe(TypeBuilder<SkyAndFog>& t);
};

// The environment of the loaded scenes: the first enabled Light and SkyAndFog.
Environment sceneEnvironment();

}  // namespace sl
