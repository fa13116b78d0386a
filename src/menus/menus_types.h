#pragma once
// Registers the menu classes with the type registry, so scenes can name them.
namespace menus {
void registerMenusTypes();  // main menu, modes, privacy, levels, vehicles, settings
}  // namespace menus
