#pragma once
// ModeStars: the stars won in each mode, summed over its levels, on the mode
// cards ("\u2605 7/45"). Entry e of `starTexts` is environment e, a label on
// the mode's card (its parent, with the card's button); a mode without levels
// has no entry (or an empty one), and a locked mode's label stays empty.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class ModeStars : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::ui::Text>> starTexts;
  int levelsPerMode = 15;

  void onEnable() override;
  static void describe(sl::TypeBuilder<ModeStars>& t);
};

namespace menus {
// Three stars, the won ones filled: "\u2605\u2605\u2606".
std::string starsLine(int stars);
}  // namespace menus
