#pragma once
// RateUsPannelHandler: the star-rating panel. Choosing stars lights that
// many and shows the rate and not-now buttons; rating shows a thank-you and,
// 2 s later, closes the panel, opening this game's store page through the
// store app's address for four stars or more. Enabling the panel resets it.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class RateUsPannelHandler : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::Object>> stars;  // the lit star images, first star first
  sl::Ref<sl::Object> rateUsButton;
  sl::Ref<sl::Object> notNowButton;
  sl::Ref<sl::Object> thanksToRateUsWindow;
  int givenStars = 0;

  // Seconds the thank-you stays up, and the stars that lead to the store.
  static constexpr float kThanksSeconds = 2.0f;
  static constexpr int kStoreStars = 4;

  void onEnable() override;
  void StarClicked(int starNo);
  void RateUsButtonClicked();
  void NotNowButtonClicked();
  void AfterRateUsContinued();
  void AfterRateUsNotContinued();

  static void describe(sl::TypeBuilder<RateUsPannelHandler>& t);
};
