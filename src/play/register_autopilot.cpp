/*
 * Adds the two autopilot types to the global type registry under fixed text names.
 */
#include "platform/core/type_registry.h"
#include "play/autopilot.h"
#include "play/play_types.h"

namespace play {

void registerAutopilotTypes() {
  auto& r = sl::TypeRegistry::global();
  r.add<AutopilotPath>("AutopilotPath");
  r.add<Autopilot>("Autopilot");
}

}  // namespace play
