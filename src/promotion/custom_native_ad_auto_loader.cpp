/*
 * Drives the one-game-at-a-time panel, leaving the copying, rotating and link opening to functions
 * in promotion::panel that are handed the panel itself. Enabling copies the feed's data and then,
 * if the ad manager allows it, shows the panel and starts the rotation at the first game.
 * Disabling cancels what is pending and hides everything again.
 */
#include "promotion/custom_native_ad_auto_loader.h"

#include "ads/zarvo_ads_manager.h"
#include "promotion/panel_steps.h"

using promotion::panel::rotate;

void CustomNativeAdAutoLoader::onEnable() {
  // Copied before showing, so the first game on show already has whatever link and icon have
  // arrived.
  RecheckForData();
  Zarvo_AdsManager* ads = Zarvo_AdsManager::Instance();
  // Without an ad manager the panel is not shown.
  if (ads && ads->showCustomNativeAdsFlag) showIcons();
}

void CustomNativeAdAutoLoader::onDisable() {
  // Delayed calls go first: a recheck that ran later would show the objects again.
  cancelInvoke();
  HideIcons();
}

void CustomNativeAdAutoLoader::RecheckForData() { promotion::panel::copyLinksAndIcons(*this); }

bool CustomNativeAdAutoLoader::AllImagesToDownloaded() { return promotion::panel::firstFourIconsArrived(); }

void CustomNativeAdAutoLoader::CheckForAllImagesToDownload() {
  // When this is true, the copy below already finds all four icons, so no further check is
  // scheduled.
  const bool all = AllImagesToDownloaded();
  RecheckForData();
  showIcons();
  if (!all) invoke("CheckForAllImagesToDownload", 1.0f);
}

void CustomNativeAdAutoLoader::showIcons() {
  // Offline, nothing changes: hidden objects stay hidden and no rotation starts.
  if (!promotion::platform().internetReachable()) return;
  for (sl::Ref<sl::Object>* r : {&IconObject, &crossButton, &label})
    if (sl::Object* o = r->get()) o->setActive(true);
  ChangeGame1();
}

void CustomNativeAdAutoLoader::HideIcons() {
  for (sl::Ref<sl::Object>* r : {&IconObject, &crossButton, &label})
    if (sl::Object* o = r->get()) o->setActive(false);
}

void CustomNativeAdAutoLoader::ShowGame() { promotion::panel::openShown(*this); }
void CustomNativeAdAutoLoader::ShowGameWithId(int id) { promotion::panel::openLink(*this, id); }
void CustomNativeAdAutoLoader::EnableDisableImages(int i) { promotion::panel::showOnly(*this, i); }
// The step's number is one more than its slot: ChangeGame1 starts from slot 0, ChangeGame5 from
// slot 4.
void CustomNativeAdAutoLoader::ChangeGame1() { rotate(*this, 0); }
void CustomNativeAdAutoLoader::ChangeGame2() { rotate(*this, 1); }
void CustomNativeAdAutoLoader::ChangeGame3() { rotate(*this, 2); }
void CustomNativeAdAutoLoader::ChangeGame4() { rotate(*this, 3); }
void CustomNativeAdAutoLoader::ChangeGame5() { rotate(*this, 4); }

void CustomNativeAdAutoLoader::describe(sl::TypeBuilder<CustomNativeAdAutoLoader>& t) {
  using C = CustomNativeAdAutoLoader;
  t.field("GameImageArray", &C::GameImageArray)
      .field("IconObject", &C::IconObject)
      .field("crossButton", &C::crossButton)
      .field("label", &C::label)
      .field("GenaricURL", &C::GenaricURL)
      .field("Game1UrlWithoutInternet", &C::Game1UrlWithoutInternet)
      .field("Game2UrlWithoutInternet", &C::Game2UrlWithoutInternet)
      .field("Game3UrlWithoutInternet", &C::Game3UrlWithoutInternet)
      .field("Game4UrlWithoutInternet", &C::Game4UrlWithoutInternet)
      .field("Game5UrlWithoutInternet", &C::Game5UrlWithoutInternet);
  // CheckForAllImagesToDownload is registered under the same text that invoke is given above; keep
  // the two alike.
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
