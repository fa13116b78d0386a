#pragma once
// CustomNativeAdvanceAdAutoLoader: the cross-promotion panel that shows all
// promoted games at once, each with icon, name and description, copied from
// the feed (JsonParsing) whenever it is enabled. While the first four icons
// have not all arrived it copies and shows again once a second.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class CustomNativeAdvanceAdAutoLoader : public sl::Behaviour {
 public:
  std::vector<sl::Ref<sl::ui::Image>> GameImageArray;  // slot i shows game i+1
  std::vector<sl::Ref<sl::ui::Text>> GameNamesArray;
  std::vector<sl::Ref<sl::ui::Text>> GameDescriptionArray;
  sl::Ref<sl::Object> IconObject;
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

  static void describe(sl::TypeBuilder<CustomNativeAdvanceAdAutoLoader>& t);
};
