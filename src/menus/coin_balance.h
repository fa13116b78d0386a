#pragma once
// CoinBalance: shows the player's coins on a label of the menus (the main
// menu's coin box). It reads the stored balance when shown and in every
// frame, so a purchase, a reward or a grant shows at once.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class CoinBalance : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Text> coinsText;

  void onEnable() override { refresh(); }
  void onFrame() override { refresh(); }
  void refresh();
  static void describe(sl::TypeBuilder<CoinBalance>& t);
};
