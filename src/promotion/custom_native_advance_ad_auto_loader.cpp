/*
 * Fills a panel of promoted games from the feed and keeps it up to date while the icons come in.
 * Enabling copies and shows what is there, then schedules a check that repeats both until the
 * first four icons have arrived. Pictures, names and descriptions sit in separate lists matched by
 * index, and showing depends on the copy having run first, since only slots with a picture are
 * turned on.
 */
#include "promotion/custom_native_advance_ad_auto_loader.h"

#include "promotion/panel_steps.h"

using promotion::panel::rotate;

void CustomNativeAdvanceAdAutoLoader::onEnable() {
  RecheckForData();
  showIcons();
  // The first check runs after a second even if all icons are there already; it is then also the
  // last.
  invoke("CheckForAllImagesToDownload", 1.0f);
}

void CustomNativeAdvanceAdAutoLoader::onDisable() {
  // A check left pending would turn the panel back on after it was hidden.
  cancelInvoke();
  HideIcons();
}

void CustomNativeAdvanceAdAutoLoader::RecheckForData() {
  promotion::panel::copyLinksAndIcons(*this);
  JsonParsing* feed = JsonParsing::Instance();
  // Without a feed the texts keep what the scene gave them.
  if (!feed) return;
  // The shorter list sets the limit: 4 names and 3 labels fill 3 labels. Descriptions get a loop
  // of their own because their list may differ in length.
  for (std::size_t i = 0; i < feed->gameNames.size() && i < GameNamesArray.size(); ++i)
    if (sl::ui::Text* t = GameNamesArray[i].get()) t->setText(feed->gameNames[i]);
  for (std::size_t i = 0; i < feed->gameDescriptions.size() && i < GameDescriptionArray.size(); ++i)
    if (sl::ui::Text* t = GameDescriptionArray[i].get()) t->setText(feed->gameDescriptions[i]);
}

bool CustomNativeAdvanceAdAutoLoader::AllImagesToDownloaded() { return promotion::panel::firstFourIconsArrived(); }

void CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload() {
  const bool all = AllImagesToDownloaded();
  // Copied again on each check, so an icon that arrived since the last one gets into its slot
  // before showIcons looks for it.
  RecheckForData();
  showIcons();
  if (!all) invoke("CheckForAllImagesToDownload", 1.0f);
}

void CustomNativeAdvanceAdAutoLoader::showIcons() {
  if (!promotion::platform().internetReachable()) return;
  if (sl::Object* o = IconObject.get()) o->setActive(true);
  // A slot without a picture is left as it is rather than shown blank; a later check turns it on
  // once its icon is copied.
  for (auto& slot : GameImageArray)
    if (sl::ui::Image* img = slot.get(); img && img->hasSprite()) img->object().setActive(true);
}

void CustomNativeAdvanceAdAutoLoader::HideIcons() {
  // Switches off only the one object; the slots keep their own active state.
  if (sl::Object* o = IconObject.get()) o->setActive(false);
}

void CustomNativeAdvanceAdAutoLoader::ShowGame() { promotion::panel::openShown(*this); }
void CustomNativeAdvanceAdAutoLoader::ShowGameWithId(int id) { promotion::panel::openLink(*this, id); }
void CustomNativeAdvanceAdAutoLoader::EnableDisableImages(int i) { promotion::panel::showOnly(*this, i); }
void CustomNativeAdvanceAdAutoLoader::ChangeGame1() { rotate(*this, 0); }
void CustomNativeAdvanceAdAutoLoader::ChangeGame2() { rotate(*this, 1); }
void CustomNativeAdvanceAdAutoLoader::ChangeGame3() { rotate(*this, 2); }
void CustomNativeAdvanceAdAutoLoader::ChangeGame4() { rotate(*this, 3); }
void CustomNativeAdvanceAdAutoLoader::ChangeGame5() { rotate(*this, 4); }

void CustomNativeAdvanceAdAutoLoader::describe(sl::TypeBuilder<CustomNativeAdvanceAdAutoLoader>& t) {
  using C = CustomNativeAdvanceAdAutoLoader;
  t.field("GameImageArray", &C::GameImageArray)
      .field("GameNamesArray", &C::GameNamesArray)
      .field("GameDescriptionArray", &C::GameDescriptionArray)
      .field("IconObject", &C::IconObject)
      .field("GenaricURL", &C::GenaricURL)
      .field("Game1UrlWithoutInternet", &C::Game1UrlWithoutInternet)
      .field("Game2UrlWithoutInternet", &C::Game2UrlWithoutInternet)
      .field("Game3UrlWithoutInternet", &C::Game3UrlWithoutInternet)
      .field("Game4UrlWithoutInternet", &C::Game4UrlWithoutInternet)
      .field("Game5UrlWithoutInternet", &C::Game5UrlWithoutInternet);
  // Holds the name that invoke uses for the repeated check, so renaming it means changing both
  // places.
  t.op("ShowGame", &C::ShowGame)
      .op("ShowGameWithId", &C::ShowGameWithId)
      .op("showIcons", &C::showIcons)
      .op("HideIcons", &C::HideIcons)
      .op("RecheckForData", &C::RecheckForData)
      .op("CheckForAllImagesToDownload", &C::CheckForAllImagesToDownload)
      .op("EnableDisableImages", &C::EnableDisableImages)
      .op("ChangeGame1", &C::ChangeGame1)
      .op("ChangeGame2", &C::ChangeGame2)
      .op("ChangeGame3", &C::ChangeGame3)
      .op("ChangeGame4", &C::ChangeGame4)
      .op("ChangeGame5", &C::ChangeGame5);
}
