/*
 * Connects a button to the handler on the same object and opens a store address when it is
 * pressed. The connection is made by name on the first frame, and both handlers open their address
 * through openStoreAddress.
 */
#include "promotion/store_buttons.h"

#include "promotion/store_links.h"

namespace {

// Adds `operation` of the handler on `self`'s object to the button's clicks.
void listen(sl::Behaviour& self, sl::Ref<sl::ui::Button>& button, const char* component, const char* operation) {
  button.reset(self.object().getComponent<sl::ui::Button>());
  // An object without a button gets no listener. The component and operation strings must match
  // the registered type name and the name given in describe.
  if (sl::ui::Button* b = button.get()) b->onClick.calls.push_back({sl::Ref<sl::Object>(&self.object()), component, operation, {}});
}

}  // namespace

void MoreGamesButtonHandler::onFirstFrame() { listen(*this, button, "MoreGamesButtonHandler", "RateUsButtonPressed"); }

void MoreGamesButtonHandler::RateUsButtonPressed() { promotion::openStoreAddress(MoreGamesLink); }

void MoreGamesButtonHandler::describe(sl::TypeBuilder<MoreGamesButtonHandler>& t) {
  t.field("MoreGamesLink", &MoreGamesButtonHandler::MoreGamesLink)
      .op("RateUsButtonPressed", &MoreGamesButtonHandler::RateUsButtonPressed);
}

void RateUsButtonHandler::onFirstFrame() { listen(*this, button, "RateUsButtonHandler", "RateUsButtonPressed"); }

// The address is built at each press; an empty one is logged and not opened.
void RateUsButtonHandler::RateUsButtonPressed() { promotion::openStoreAddress(promotion::storeDetailsPage()); }

void RateUsButtonHandler::describe(sl::TypeBuilder<RateUsButtonHandler>& t) {
  t.op("RateUsButtonPressed", &RateUsButtonHandler::RateUsButtonPressed);
}
