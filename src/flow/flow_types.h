#pragma once
// Registers the classes both scenes share (the loading screen) with the type
// registry, so the menu and play scenes can name them.
namespace flow {
void registerFlowTypes();
}  // namespace flow
