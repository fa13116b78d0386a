/*
 * Adds SceneLoader to the global type registry under that name.
 */
#include "flow/flow_types.h"

#include "flow/scene_loader.h"
#include "platform/core/type_registry.h"

namespace flow {

void registerFlowTypes() { sl::TypeRegistry::global().add<SceneLoader>("SceneLoader"); }

}  // namespace flow
