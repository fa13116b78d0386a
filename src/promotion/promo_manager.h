#pragma once
// PromoManager: the full-screen promotion of another game of the studio. It
// downloads a document naming two promoted games, picks the one that is not
// this game, downloads that game's picture and shows it on a panel with a
// store button and a close button. ShowNativePromo asks for the panel
// whenever its object is enabled (a result panel, say).
#include <string>

#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"

class PromoManager : public sl::Behaviour {
 public:
  std::string serverlink;            // the promotion document
  std::string PromoImageLink;        // picture of the first promoted game
  std::string PromoSecondImageLink;  // picture of the second
  sl::Ref<sl::ui::RawImage> PromoImage;
  std::string GameURL;               // store link of the chosen game
  sl::Ref<sl::Object> PromoBg;       // the panel as a whole
  bool isImageDownloaded = false;
  bool firstPromoImageFlag = true;

  static inline sl::Claimed<PromoManager> instance;
  static PromoManager* Instance() { return instance.get(); }

  void onCreate() override;
  void onFirstFrame() override;

  void showPromo();
  void GoToStore();
  void ClosePromo();

  sl::Routine ReadDataFromURL();
  sl::Routine DownloadPromoImage();

  static void describe(sl::TypeBuilder<PromoManager>& t);

 private:
  // Starts the picture download unless one is running already.
  void startPictureDownload();
  bool duplicate_ = false;
  sl::RoutineHandle picture_;
};

class ShowNativePromo : public sl::Behaviour {
 public:
  void onEnable() override;
  static void describe(sl::TypeBuilder<ShowNativePromo>& t) {}
};
