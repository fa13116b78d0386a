#pragma once
// Registers every camera, fade and prop class with the type registry, so
// scenes and templates can name them.
namespace cameras {
void registerCamerasTypes();
}  // namespace cameras
