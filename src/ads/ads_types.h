#pragma once
// Registers the advertising classes (the ad manager, the call points, the
// older manager, the native ad panels and the watch-video store) with the
// type registry, so scenes can name them.
namespace adsgame {
void registerAdsTypes();
}  // namespace adsgame
