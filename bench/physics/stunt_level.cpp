// Workload "stunt-level-1k": 200 static boxes, 1,000 coin triggers, one
// raycast car and an air probe every step, for 30,000 steps.
//   --mode direct   written straight against Bullet
//   --mode engine   through the engine's physics layer
// With no mode both run, then the ratio engine / direct is printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "stunt_level_common.h"

namespace stunt {
Result runDirect();
Result runEngine();
}  // namespace stunt

int main(int argc, char** argv) {
  std::string mode;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) mode = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--mode direct|engine]\n", argv[0]);
      return 2;
    }
  }
  if (mode == "direct") stunt::print("direct", stunt::runDirect());
  else if (mode == "engine") stunt::print("engine", stunt::runEngine());
  else if (mode.empty()) {
    stunt::Result d = stunt::runDirect();
    stunt::print("direct", d);
    stunt::Result e = stunt::runEngine();
    stunt::print("engine", e);
    std::printf("{\"workload\":\"stunt-level-1k\",\"engine_over_direct\":%.3f}\n",
                d.cpuSeconds > 0 ? e.cpuSeconds / d.cpuSeconds : 0.0);
  } else {
    std::fprintf(stderr, "unknown mode %s (direct or engine)\n", mode.c_str());
    return 2;
  }
  return 0;
}
