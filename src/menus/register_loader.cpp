/*
 * Adds SceneLoader to the global type registry under its own name.
 */
#include "menus/menus_types.h"
#include "menus/scene_loader.h"
#include "platform/core/type_registry.h"

namespace menus {

void registerSceneLoaderTypes() { sl::TypeRegistry::global().add<SceneLoader>("SceneLoader"); }

}  // namespace menus
