/*
 * Builds and steps the scene that the promotion tests share. Set-up registers the types, empties
 * the static instance holders and the log, and installs the port with the local server as its
 * base; tear-down undoes the process-wide part, so one test does not leak into the next. Stepping
 * mixes engine frames with short real sleeps, because the server answers in real time while the
 * engine advances by frames.
 */
#include "downloads_fixture.h"

#include <chrono>
#include <thread>

#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "platform/web/web_request.h"
#include "promotion/json_parsing.h"
#include "promotion/promo_manager.h"
#include "promotion/promotion_types.h"

namespace promotion::test {

std::string pngBytes(int w, int h) {
  sl::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, {40, 120, 220, 255});
  auto b = sl::encodePng(img);
  // The iterator pair keeps the full length, including zero bytes, which a C string would end at.
  return {b.begin(), b.end()};
}

void PromotionScene::SetUp() {
  sl::registerRenderTypes();
  sl::ui::registerUiTypes();
  registerPromotionTypes();
  JsonParsing::instance.clear();
  PromoManager::instance.clear();
  sl::Log::clear();
  savedWeb = sl::WebSettings::current();
  port.base = server.base();
  Platform::install(&port);
}

void PromotionScene::TearDown() {
  // The installed pointer refers to a member of this fixture, so it must be withdrawn before the
  // fixture is destroyed.
  Platform::install(nullptr);
  sl::WebSettings::set(savedWeb);
  JsonParsing::instance.clear();
  PromoManager::instance.clear();
}

void PromotionScene::frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine.runFrames(1);
    if (sl::WebRequest::running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void PromotionScene::settle() {
  for (int i = 0; i < 5000; ++i) {
    engine.runFrames(1);
    if (sl::WebRequest::running() == 0) {
      engine.runFrames(1);  // the routines see the end of their requests
      // Counted again because that extra frame may have started a follow-up request, such as the
      // next icon.
      if (sl::WebRequest::running() == 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "downloads did not settle";
}

bool PromotionScene::logged(const std::string& line) const { return loggedCount(line) > 0; }

bool PromotionScene::mentions(const std::string& part) const {
  for (const auto& l : sl::Log::lines())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

int PromotionScene::loggedCount(const std::string& line) const {
  int n = 0;
  for (const auto& l : sl::Log::lines())
    if (l.text == line) ++n;
  return n;
}

sl::ui::Image* PromotionScene::image(const std::string& name, sl::Object* parent) {
  return engine.createObject(name, parent)->addComponent<sl::ui::Image>();
}

void PromotionScene::servePng(const std::string& path, int w, int h) { server.serve(path, pngBytes(w, h), "image/png"); }

}  // namespace promotion::test
