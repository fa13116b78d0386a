/*
 * Runs the rating panel from star choice to closing. StarClicked records the choice in givenStars,
 * RateUsButtonClicked reads it to pick one of two delayed closing steps, and just one of those
 * goes on to the store. Object references may be empty, in which case showing or hiding them does
 * nothing.
 */
#include "promotion/rate_us_pannel_handler.h"

#include "promotion/store_links.h"

namespace {

void setShown(const sl::Ref<sl::Object>& o, bool shown) {
  if (sl::Object* x = o.get()) x->setActive(shown);
}

}  // namespace

void RateUsPannelHandler::onEnable() {
  setShown(rateUsButton, false);
  setShown(notNowButton, false);
  // Clears the last choice, so a reopened panel can't act on old stars. The thank-you window is
  // not reset here; the closing steps hide it.
  givenStars = 0;
  for (auto& s : stars) setShown(s, false);
}

void RateUsPannelHandler::StarClicked(int starNo) {
  givenStars = starNo;
  // Star numbers count from 1 and indices from 0: starNo 3 lights indices 0, 1 and 2 and turns off
  // the rest.
  for (std::size_t i = 0; i < stars.size(); ++i) setShown(stars[i], static_cast<int>(i) < starNo);
  setShown(rateUsButton, true);
  setShown(notNowButton, true);
}

void RateUsPannelHandler::RateUsButtonClicked() {
  setShown(thanksToRateUsWindow, true);
  // Four stars leads to the store, three does not. The strings match the operation names in
  // describe, so a rename has to change both.
  invoke(givenStars >= kStoreStars ? "AfterRateUsContinued" : "AfterRateUsNotContinued", kThanksSeconds);
}

void RateUsPannelHandler::AfterRateUsContinued() {
  setShown(thanksToRateUsWindow, false);
  object().setActive(false);
  promotion::openStoreAddress(promotion::marketDetailsAddress());
}

void RateUsPannelHandler::AfterRateUsNotContinued() {
  setShown(thanksToRateUsWindow, false);
  object().setActive(false);
}

void RateUsPannelHandler::NotNowButtonClicked() { AfterRateUsNotContinued(); }

void RateUsPannelHandler::describe(sl::TypeBuilder<RateUsPannelHandler>& t) {
  t.field("stars", &RateUsPannelHandler::stars)
      .field("rateUsButton", &RateUsPannelHandler::rateUsButton)
      .field("notNowButton", &RateUsPannelHandler::notNowButton)
      .field("thanksToRateUsWindow", &RateUsPannelHandler::thanksToRateUsWindow)
      .field("givenStars", &RateUsPannelHandler::givenStars);
  t.op("StarClicked", &RateUsPannelHandler::StarClicked)
      .op("RateUsButtonClicked", &RateUsPannelHandler::RateUsButtonClicked)
      .op("NotNowButtonClicked", &RateUsPannelHandler::NotNowButtonClicked)
      .op("AfterRateUsContinued", &RateUsPannelHandler::AfterRateUsContinued)
      .op("AfterRateUsNotContinued", &RateUsPannelHandler::AfterRateUsNotContinued);
}
