#pragma once

namespace sl {

// Registers the profile's behaviours with the type registry.
void registerProfileTypes();

}  // namespace sl
