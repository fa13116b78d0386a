#pragma once
// Registers the promotion behaviours (the cross-promotion feed and panels,
// the promotion interstitial, store links, the rating panel, the reminders)
// and the notification scheduler they stand on.
namespace promotion {

void registerPromotionTypes();

}  // namespace promotion
