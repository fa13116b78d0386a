/*
 * Chooses which other game to promote, fetches its picture and controls the panel. The first frame
 * starts ReadDataFromURL, which sets GameURL and firstPromoImageFlag and then starts the picture
 * download. isImageDownloaded links that background work to showPromo, which opens the panel only
 * once it is set. A failed step logs or simply ends its routine, and a later showPromo can try the
 * picture again.
 */
#include "promotion/promo_manager.h"

#include "platform/core/log.h"
#include "platform/web/web_request.h"
#include "promotion/feed_records.h"
#include "promotion/platform_port.h"

void PromoManager::onCreate() {
  if (!instance.claim(this)) duplicate_ = true;
}

void PromoManager::onFirstFrame() {
  // Only the instance that won the claim downloads anything.
  if (duplicate_) return;
  startRoutine(ReadDataFromURL());
}

sl::Routine PromoManager::ReadDataFromURL() {
  auto& p = promotion::platform();
  if (!p.internetReachable()) {
    co_await sl::nextFrame();
    co_return;
  }
  auto req = sl::WebRequest::get(p.servicesAddress(serverlink));
  co_await sl::waitFor(req);
  if (req->networkError() || req->httpError()) {
    sl::Log::error(req->error());
    co_return;
  }
  PromoCredentials c;
  // A document that can't be read leaves GameURL and the flag untouched, and no picture download
  // starts from here.
  if (auto r = sl::fillRecord(c, req->text()); !r) {
    sl::Log::error("promotion document: " + r.error + "; no game chosen");
    co_return;
  }
  // If the document's first game is com.a, a game with identifier com.a promotes the second entry
  // and any other game promotes the first. The flag and the link must change together, since the
  // flag picks the picture and the link is what the store button opens.
  if (c.FirstGameBundleID != p.applicationIdentifier()) {
    firstPromoImageFlag = true;
    GameURL = c.Gameurl1;
  } else {
    // The first promoted game is this one: promote the second.
    firstPromoImageFlag = false;
    GameURL = c.Gameurl2;
  }
  startPictureDownload();
}

sl::Routine PromoManager::DownloadPromoImage() {
  auto& p = promotion::platform();
  if (!p.internetReachable()) {
    sl::Log::info("internet is not available for images downloading");
    co_await sl::nextFrame();
    co_return;
  }
  auto req = sl::WebRequest::getPicture(p.servicesAddress(firstPromoImageFlag ? PromoImageLink : PromoSecondImageLink));
  co_await sl::waitFor(req);
  // A body that is not a picture counts as a failed download too.
  if (!req->texture()) {
    sl::Log::info("Download failed");
    sl::Log::error(req->pictureError());
    co_return;
  }
  if (sl::ui::RawImage* img = PromoImage.get()) img->setTexture(req->texture());
  // Set only after a usable texture arrived, so a failed attempt leaves showPromo free to start
  // another.
  isImageDownloaded = true;
}

void PromoManager::startPictureDownload() {
  // Requests to show while the picture is on its way wait for that one
  // download instead of starting more of the same picture.
  if (picture_.running()) return;
  // The handle is kept so that the running check above can see this download.
  picture_ = startRoutine(DownloadPromoImage());
}

void PromoManager::showPromo() {
  if (!promotion::platform().internetReachable()) {
    sl::Log::info("internet is not available");
    return;
  }
  if (isImageDownloaded) {
    if (sl::Object* bg = PromoBg.get()) bg->setActive(true);
    return;
  }
  // This call only fetches; the panel does not open when the download ends, but at a later
  // showPromo.
  startPictureDownload();
}

void PromoManager::GoToStore() {
  if (sl::Object* bg = PromoBg.get()) bg->setActive(false);
  promotion::platform().openAddress(GameURL);
}

void PromoManager::ClosePromo() {
  if (sl::Object* bg = PromoBg.get()) bg->setActive(false);
}

void PromoManager::describe(sl::TypeBuilder<PromoManager>& t) {
  t.field("serverlink", &PromoManager::serverlink)
      .field("PromoImageLink", &PromoManager::PromoImageLink)
      .field("PromoSecondImageLink", &PromoManager::PromoSecondImageLink)
      .field("PromoImage", &PromoManager::PromoImage)
      .field("GameURL", &PromoManager::GameURL)
      .field("PromoBg", &PromoManager::PromoBg)
      .field("isImageDownloaded", &PromoManager::isImageDownloaded)
      .field("firstPromoImageFlag", &PromoManager::firstPromoImageFlag);
  t.op("showPromo", &PromoManager::showPromo)
      .op("GoToStore", &PromoManager::GoToStore)
      .op("ClosePromo", &PromoManager::ClosePromo);
}

void ShowNativePromo::onEnable() {
  if (PromoManager* m = PromoManager::Instance()) m->showPromo();
}
