/*
 * Writes star totals onto the mode cards whenever the object is enabled, so stars won since the
 * last visit show up.
 */
#include "menus/mode_stars.h"

#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "profile/level_records.h"

namespace menus {
// Two stars give two filled and one empty; values below 0 or above 3 still give three characters.
std::string starsLine(int stars) {
  std::string line;
  for (int k = 0; k < 3; ++k) line += k < stars ? "\u2605" : "\u2606";
  return line;
}
}  // namespace menus

void ModeStars::onEnable() {
  for (std::size_t e = 0; e < starTexts.size(); ++e) {
    sl::ui::Text* t = starTexts[e].get();
    if (!t) continue;
    // A locked mode's card shows its lock instead.
    sl::Object* card = t->object().parent();
    // A label without a card or button counts as open.
    auto* button = card ? card->getComponent<sl::ui::Button>() : nullptr;
    if (button && !button->interactable) {
      t->setText("");
      continue;
    }
    // With 15 levels the maximum is 3 * 15 = 45.
    t->setText("\u2605 " + std::to_string(sl::records::totalStars(static_cast<int>(e), levelsPerMode)) + "/" +
               std::to_string(3 * levelsPerMode));
  }
}

void ModeStars::describe(sl::TypeBuilder<ModeStars>& t) {
  t.field("starTexts", &ModeStars::starTexts).field("levelsPerMode", &ModeStars::levelsPerMode);
}
