#pragma once
// What the two cross-promotion panels share: copying the feed's links and
// icons, opening a link, and the rotation steps that skip games whose icon
// has not arrived. Both panels carry the same field names, so these work on
// either.
#include <string>

#include "platform/core/log.h"
#include "promotion/json_parsing.h"
#include "promotion/platform_port.h"

namespace promotion::panel {

constexpr float kShowSeconds = 4.0f;   // a game with an icon stays this long
constexpr float kSkipSeconds = 0.2f;   // a game without one is passed over after this
constexpr const char* kRotationSteps[] = {"ChangeGame1", "ChangeGame2", "ChangeGame3", "ChangeGame4", "ChangeGame5"};

template <class P>
std::string* link(P& p, int i) {
  std::string* l[] = {&p.Game1UrlWithoutInternet, &p.Game2UrlWithoutInternet, &p.Game3UrlWithoutInternet,
                      &p.Game4UrlWithoutInternet, &p.Game5UrlWithoutInternet};
  return i >= 0 && i < 5 ? l[i] : nullptr;
}

// The feed's five links and its icons (an empty slot copies as empty) into
// the panel. Nothing without a feed.
template <class P>
void copyLinksAndIcons(P& p) {
  JsonParsing* feed = JsonParsing::Instance();
  if (!feed) return;
  auto from = feed->links();
  for (int i = 0; i < 5; ++i) *link(p, i) = *from[static_cast<std::size_t>(i)];
  for (std::size_t i = 0; i < feed->GameImageArray.size() && i < p.GameImageArray.size(); ++i) {
    sl::ui::Image* own = p.GameImageArray[i].get();
    sl::ui::Image* theirs = feed->GameImageArray[i].get();
    if (own) own->setSprite(theirs ? theirs->sprite() : nullptr);
  }
}

template <class P>
bool slotHasIcon(P& p, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= p.GameImageArray.size()) return false;
  sl::ui::Image* img = p.GameImageArray[static_cast<std::size_t>(i)].get();
  return img && img->hasSprite();
}

template <class P>
void showOnly(P& p, int index) {
  for (std::size_t i = 0; i < p.GameImageArray.size(); ++i)
    if (sl::ui::Image* img = p.GameImageArray[i].get()) img->object().setActive(static_cast<int>(i) == index);
}

// True when the feed's slots 0 to 3 all hold icons.
inline bool firstFourIconsArrived() {
  JsonParsing* feed = JsonParsing::Instance();
  if (!feed || feed->GameImageArray.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    sl::ui::Image* img = feed->GameImageArray[i].get();
    if (!img || !img->hasSprite()) return false;
  }
  return true;
}

template <class P>
void openLink(P& p, int id) {
  if (id < 0 || id > 3) return;
  platform().openAddress(*link(p, id));
}

template <class P>
void openShown(P& p) {
  sl::Log::info("GenaricURL" + p.GenaricURL);
  platform().openAddress(p.GenaricURL);
}

// One rotation step over the panel's own slot `slot` (0..4). With an icon:
// its link becomes the one on show, only it is shown, the next step follows
// after 4 s. Without: the next step follows after 0.2 s; step 4 copies the
// feed's data first, step 5 after. Only one chain runs at a time: a step
// takes the place of any other step still pending.
template <class P>
void rotate(P& p, int slot) {
  static constexpr const char* kNext[] = {"ChangeGame2", "ChangeGame3", "ChangeGame4", "ChangeGame5", "ChangeGame1"};
  for (const char* step : kRotationSteps) p.cancelInvoke(step);
  const char* next = kNext[slot];
  if (slotHasIcon(p, slot)) {
    p.GenaricURL = *link(p, slot);
    showOnly(p, slot);
    p.invoke(next, kShowSeconds);
    return;
  }
  if (slot == 3) p.RecheckForData();
  p.invoke(next, kSkipSeconds);
  if (slot == 4) p.RecheckForData();
}

}  // namespace promotion::panel
