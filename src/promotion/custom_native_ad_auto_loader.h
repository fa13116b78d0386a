#pragma once
// CustomNativeAdAutoLoader: the small cross-promotion panel. It shows one
// promoted game at a time, changing every 4 s and skipping games whose icon
// has not arrived, with a caption and a close button; tapping it opens the
// store page of the game on show. It shows only when the remote ad
// configuration allows it (the ad manager's showCustomNativeAdsFlag).
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class CustomNativeAdAutoLoader : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::ui::Image>> GameImageArray;  // slot i shows game i+1
  sl::Ref<sl::Object> IconObject;
  sl::Ref<sl::Object> crossButton;
  sl::Ref<sl::Object> label;
  std::string GenaricURL;
  std::string Game1UrlWithoutInternet, Game2UrlWithoutInternet, Game3UrlWithoutInternet, Game4UrlWithoutInternet,
      Game5UrlWithoutInternet;

  void onEnable() override;
  void onDisable() override;

  void ShowGame();
  void ShowGameWithId(int id);
  void showIcons();
  void HideIcons();
  void RecheckForData();
  void CheckForAllImagesToDownload();
  bool AllImagesToDownloaded();
  void EnableDisableImages(int EnableIndex);
  void ChangeGame1();
  void ChangeGame2();
  void ChangeGame3();
  void ChangeGame4();
  void ChangeGame5();

  static void describe(sl::TypeBuilder<CustomNativeAdAutoLoader>& t);
};
