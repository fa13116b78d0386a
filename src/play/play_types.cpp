/*
 * Registers the play classes by calling the three family registrations in turn.
 */
#include "play/play_types.h"

namespace play {
void registerPlayTypes() {
  registerPlayFlowTypes();
  registerPlayVehicleTypes();
  registerAutopilotTypes();
}
}  // namespace play
