// Workload "stunt-level-1k": 200 static boxes, 1,000 coin triggers, one
// raycast car and an air probe every step, for 30,000 steps.
//   --mode direct   written straight against Bullet
//   --mode engine   scene objects, behaviours and the frame loop over the
//                   engine's physics layer; the level's colliders are marked
//                   fixed, as level content is
//   --mode engine-movable   the same with every static collider checked for
//                   moves each step
//   --mode layer    the engine's physics world and car without scene objects
// With no mode both run, then the ratio engine / direct is printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "stunt_level_common.h"

namespace stunt {
Result runDirect();
Result runEngine(bool fixedLevel);
Result runLayer();
}  // namespace stunt

int main(int argc, char** argv) {
  std::string mode;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) mode = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--mode direct|engine|engine-movable|layer]\n", argv[0]);
      return 2;
    }
  }
  if (mode == "direct") stunt::print("direct", stunt::runDirect());
  else if (mode == "engine") stunt::print("engine", stunt::runEngine(true));
  else if (mode == "engine-movable") stunt::print("engine-movable", stunt::runEngine(false));
  else if (mode == "layer") stunt::print("layer", stunt::runLayer());
  else if (mode.empty()) {
    stunt::Result d = stunt::runDirect();
    stunt::print("direct", d);
    stunt::Result e = stunt::runEngine(true);
    stunt::print("engine", e);
    std::printf("{\"workload\":\"stunt-level-1k\",\"engine_over_direct\":%.3f}\n",
                d.cpuSeconds > 0 ? e.cpuSeconds / d.cpuSeconds : 0.0);
  } else {
    std::fprintf(stderr, "unknown mode %s (direct, engine, engine-movable or layer)\n", mode.c_str());
    return 2;
  }
  return 0;
}
