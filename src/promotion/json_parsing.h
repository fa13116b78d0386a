#pragma once
// JsonParsing: the cross-promotion feed. Before its first frame it downloads
// the links document, the names document and one icon per promoted game,
// side by side, and keeps them for the promotion panels, which copy them
// from JsonParsing::Instance(). It also runs an icon rotation of its own and
// opens the store page of the game on show, for controls in the scene.
//
// Addresses are paths under the studio's services ("promo/links.json") or
// full web addresses.
#include <string>
#include <vector>

#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class JsonParsing : public sl::Behaviour {
 public:
  std::string ServerUrlForLinks;
  std::string ServerUrlForNameAndDescription;
  std::string Game1UrlWithoutInternet, Game2UrlWithoutInternet, Game3UrlWithoutInternet, Game4UrlWithoutInternet,
      Game5UrlWithoutInternet;
  std::vector<std::string> GameImagesURLs;        // icon i fills image slot i
  std::vector<sl::Ref<sl::ui::Image>> GameImageArray;  // slot i shows game i+1
  sl::Ref<sl::Object> IconObject;
  std::string GenaricURL;                          // link of the game the rotation shows
  std::vector<std::string> gameNames = std::vector<std::string>(4);
  std::vector<std::string> gameDescriptions = std::vector<std::string>(4);

  static inline sl::Claimed<JsonParsing> instance;
  static JsonParsing* Instance() { return instance.get(); }

  void onCreate() override;
  void onFirstFrame() override;

  void showIcons();
  void HideIcons();
  void ChangeGame1();
  void ChangeGame2();
  void ChangeGame3();
  void ChangeGame4();
  void ChangeGame5();
  void EnableDisableImages(int EnableIndex);
  void ShowGame();
  void DownloadImagesHandler();

  sl::Routine ReadDataFromURL();
  sl::Routine ReadDataFromURLForNameAndDescription();
  sl::Routine DownloadImages();

  // The store links 1 to 5 in order.
  std::vector<std::string*> links() {
    return {&Game1UrlWithoutInternet, &Game2UrlWithoutInternet, &Game3UrlWithoutInternet, &Game4UrlWithoutInternet,
            &Game5UrlWithoutInternet};
  }

  static void describe(sl::TypeBuilder<JsonParsing>& t);

 private:
  // One rotation step: link, slot and the next step after 4 s.
  void rotate(const char* name, const std::string& link, int slot, const char* next);
  bool duplicate_ = false;
};
