/*
 * Fetches the links, the texts and the icons in three separate routines, so a failure in one does
 * not stop the others and leaves the values it could not fetch as they were. Apart from that,
 * showIcons starts a timed rotation that turns on one image slot at a time and stores that game's
 * link in GenaricURL, which ShowGame opens. The two halves meet in the link fields and image
 * slots: each step uses whatever has arrived by then.
 */
#include "promotion/json_parsing.h"

#include "platform/core/log.h"
#include "platform/web/web_request.h"
#include "promotion/feed_records.h"
#include "promotion/platform_port.h"

namespace {

constexpr float kRotationSeconds = 4.0f;
// The names the steps are scheduled under; rotate cancels exactly these, so a new step must be
// added here too.
constexpr const char* kRotationSteps[] = {"ChangeGame1", "ChangeGame2", "ChangeGame3", "ChangeGame4", "ChangeGame5"};

}  // namespace

void JsonParsing::onCreate() {
  // A second instance stays in the scene but never starts the downloads at its first frame.
  if (!instance.claim(this)) duplicate_ = true;
}

void JsonParsing::onFirstFrame() {
  if (duplicate_) return;
  sl::Log::info("start from json parsing");
  startRoutine(ReadDataFromURL());
  startRoutine(ReadDataFromURLForNameAndDescription());
  startRoutine(DownloadImages());
}

sl::Routine JsonParsing::ReadDataFromURL() {
  auto& p = promotion::platform();
  // Offline, the routine ends after one frame and does not try again by itself.
  if (!p.internetReachable()) {
    co_await sl::nextFrame();
    co_return;
  }
  auto req = sl::WebRequest::get(p.servicesAddress(ServerUrlForLinks));
  // The routine is suspended here while the game goes on running frames.
  co_await sl::waitFor(req);
  if (req->networkError() || req->httpError()) {
    sl::Log::error(req->error());
    co_return;
  }
  // The fields are assigned only after the whole document has been read, so a broken one cannot
  // leave a mix of old and new links. A key missing from a good document does replace its link
  // with an empty one.
  Credentials c;
  if (auto r = sl::fillRecord(c, req->text()); !r) {
    sl::Log::error("links document: " + r.error + "; the links stay as they were");
    co_return;
  }
  Game1UrlWithoutInternet = c.Gameurl1;
  Game2UrlWithoutInternet = c.Gameurl2;
  Game3UrlWithoutInternet = c.Gameurl3;
  // The document has no fifth link, so Game5UrlWithoutInternet keeps its value.
  Game4UrlWithoutInternet = c.Gameurl4;
}

sl::Routine JsonParsing::ReadDataFromURLForNameAndDescription() {
  auto& p = promotion::platform();
  if (!p.internetReachable()) {
    co_await sl::nextFrame();
    co_return;
  }
  auto req = sl::WebRequest::get(p.servicesAddress(ServerUrlForNameAndDescription));
  co_await sl::waitFor(req);
  if (req->networkError() || req->httpError()) {
    sl::Log::error(req->error());
    co_return;
  }
  NamesAndDescription n;
  if (auto r = sl::fillRecord(n, req->text()); !r) {
    sl::Log::error("names document: " + r.error + "; the names stay as they were");
    co_return;
  }
  // Both lists are scene fields and may have been loaded shorter than 4, which would make the
  // indexing below run past the end. Longer lists keep their extra entries.
  if (gameNames.size() < 4) gameNames.resize(4);
  if (gameDescriptions.size() < 4) gameDescriptions.resize(4);
  gameNames[0] = n.GameName1;
  gameDescriptions[0] = n.GameDesc1;
  gameNames[1] = n.GameName2;
  gameDescriptions[1] = n.GameDesc2;
  gameNames[2] = n.GameName3;
  gameDescriptions[2] = n.GameDesc3;
  gameNames[3] = n.GameName4;
  gameDescriptions[3] = n.GameDesc4;
}

sl::Routine JsonParsing::DownloadImages() {
  auto& p = promotion::platform();
  if (!p.internetReachable()) {
    sl::Log::info("internet is not available for images downloading");
    co_await sl::nextFrame();
    co_return;
  }
  // Icons load one after another, so a slow one delays those behind it, while a failed one is
  // skipped and its slot keeps its old picture.
  for (std::size_t i = 0; i < GameImagesURLs.size(); ++i) {
    auto req = sl::WebRequest::getPicture(p.servicesAddress(GameImagesURLs[i]));
    co_await sl::waitFor(req);
    // A body that is not a picture counts as a failed download too.
    if (!req->texture()) {
      sl::Log::info("Download failed");
      sl::Log::error(req->pictureError());
      continue;
    }
    // Addresses may outnumber slots: with 5 addresses and 4 slots, the fifth picture is downloaded
    // but put nowhere.
    if (i < GameImageArray.size())
      if (sl::ui::Image* slot = GameImageArray[i].get())
        slot->setSprite(sl::ui::Sprite::whole(req->texture(), {0.5f, 0.5f}, 32.0f));
  }
}

// Fetches only the icons again; links and texts are not requested anew.
void JsonParsing::DownloadImagesHandler() { startRoutine(DownloadImages()); }

void JsonParsing::showIcons() {
  // Offline, the icon object stays as it was and no rotation begins.
  if (!promotion::platform().internetReachable()) return;
  if (sl::Object* o = IconObject.get()) o->setActive(true);
  ChangeGame1();
}

void JsonParsing::HideIcons() {
  if (sl::Object* o = IconObject.get()) o->setActive(false);
}

void JsonParsing::rotate(const char* name, const std::string& link, int slot, const char* next) {
  sl::Log::info(name);
  // Stored together with the slot change, so ShowGame opens the game that is on show.
  GenaricURL = link;
  EnableDisableImages(slot);
  // One rotation at a time: a step started while another chain is pending
  // (a second showIcons, a control) takes that chain's place.
  for (const char* step : kRotationSteps) cancelInvoke(step);
  // Must follow the cancelling above, which would otherwise remove this step as well.
  invoke(next, kRotationSeconds);
}

void JsonParsing::ChangeGame1() { rotate("ChangeGame1", Game1UrlWithoutInternet, 0, "ChangeGame2"); }
void JsonParsing::ChangeGame2() { rotate("ChangeGame2", Game2UrlWithoutInternet, 1, "ChangeGame3"); }
// From showIcons the order is 1, 2, 3, then 1 again. Steps 4 and 5 run only when step 4 or 5 is
// called directly, and they lead back to 1.
void JsonParsing::ChangeGame3() { rotate("ChangeGame3", Game3UrlWithoutInternet, 2, "ChangeGame1"); }
void JsonParsing::ChangeGame4() { rotate("ChangeGame4", Game4UrlWithoutInternet, 3, "ChangeGame5"); }
void JsonParsing::ChangeGame5() { rotate("ChangeGame5", Game5UrlWithoutInternet, 4, "ChangeGame1"); }

void JsonParsing::EnableDisableImages(int EnableIndex) {
  // Exactly one slot matches at most: 1 shows the second image and hides the rest, and an index
  // outside the list, such as -1, hides them all.
  for (std::size_t i = 0; i < GameImageArray.size(); ++i)
    if (sl::ui::Image* img = GameImageArray[i].get()) img->object().setActive(static_cast<int>(i) == EnableIndex);
}

void JsonParsing::ShowGame() {
  sl::Log::info("GenaricURL" + GenaricURL);
  promotion::platform().openAddress(GenaricURL);
}

void JsonParsing::describe(sl::TypeBuilder<JsonParsing>& t) {
  t.field("ServerUrlForLinks", &JsonParsing::ServerUrlForLinks)
      .field("ServerUrlForNameAndDescription", &JsonParsing::ServerUrlForNameAndDescription)
      .field("Game1UrlWithoutInternet", &JsonParsing::Game1UrlWithoutInternet)
      .field("Game2UrlWithoutInternet", &JsonParsing::Game2UrlWithoutInternet)
      .field("Game3UrlWithoutInternet", &JsonParsing::Game3UrlWithoutInternet)
      .field("Game4UrlWithoutInternet", &JsonParsing::Game4UrlWithoutInternet)
      .field("Game5UrlWithoutInternet", &JsonParsing::Game5UrlWithoutInternet)
      .field("GameImagesURLs", &JsonParsing::GameImagesURLs)
      .field("GameImageArray", &JsonParsing::GameImageArray)
      .field("IconObject", &JsonParsing::IconObject)
      .field("GenaricURL", &JsonParsing::GenaricURL)
      .field("gameNames", &JsonParsing::gameNames)
      .field("gameDescriptions", &JsonParsing::gameDescriptions);
  // The ChangeGame names here have to match those in kRotationSteps and those passed to rotate.
  t.op("showIcons", &JsonParsing::showIcons)
      .op("HideIcons", &JsonParsing::HideIcons)
      .op("ChangeGame1", &JsonParsing::ChangeGame1)
      .op("ChangeGame2", &JsonParsing::ChangeGame2)
      .op("ChangeGame3", &JsonParsing::ChangeGame3)
      .op("ChangeGame4", &JsonParsing::ChangeGame4)
      .op("ChangeGame5", &JsonParsing::ChangeGame5)
      .op("EnableDisableImages", &JsonParsing::EnableDisableImages)
      .op("ShowGame", &JsonParsing::ShowGame)
      .op("DownloadImagesHandler", &JsonParsing::DownloadImagesHandler);
}
