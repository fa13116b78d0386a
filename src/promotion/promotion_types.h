#pragma once
// Registers the promotion behaviours (the cross-promotion feed and panels,
// the promotion interstitial).
namespace promotion {

void registerPromotionTypes();

}  // namespace promotion
