#pragma once
// The store buttons: MoreGamesButtonHandler opens a configured link (a list
// of more games), RateUsButtonHandler opens this game's details page in the
// app store. Before the first frame each finds the button on its own object
// and adds its press operation to the button's clicks.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/selectable.h"

class MoreGamesButtonHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Button> button;
  std::string MoreGamesLink;

  void onFirstFrame() override;
  void RateUsButtonPressed();

  static void describe(sl::TypeBuilder<MoreGamesButtonHandler>& t);
};

class RateUsButtonHandler : public sl::Behaviour {
 public:
  sl::Ref<sl::ui::Button> button;

  void onFirstFrame() override;
  void RateUsButtonPressed();

  static void describe(sl::TypeBuilder<RateUsButtonHandler>& t);
};
