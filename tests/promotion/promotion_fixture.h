#pragma once
// The promotion behaviours in small scenes built in code: a fresh on-disk
// profile, a UTC clock the test sets, the desktop notifier and the system's
// address opener replaced by recorders, the class-wide instances released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/notify/notification_delivery.h"
#include "platform/notify/notification_scheduler.h"
#include "platform/notify/time_text.h"
#include "platform/ui/ui_types.h"
#include "promotion/daily_retention_caller.h"
#include "promotion/notification_manager.h"
#include "promotion/promotion_types.h"
#include "support/notify_standins.h"
#include "support/temp_profile.h"

namespace promotion::test {

using sl::Json;
using namespace std::chrono_literals;

inline Json objRef(const std::string& path) { return Json{{"ref", path}}; }
inline Json call(const std::string& target, const std::string& component, const std::string& method,
                 Json arg = nullptr) {
  Json c{{"target", target}, {"component", component}, {"method", method}};
  if (!arg.is_null()) c["arg"] = arg;
  return c;
}

// The notification manager's object and the reminder caller's, as the menu
// scene carries them. `callerFirst` puts the caller ahead in tree order.
inline Json reminderObjects(bool callerFirst = false) {
  Json manager = {{"name", "Notifications"},
                  {"components", Json::array({Json{{"type", "NotificationScheduler"}},
                                              Json{{"type", "NotificationManager"}}})}};
  Json caller = {{"name", "RetentionCaller"}, {"components", Json::array({Json{{"type", "DailyRetentionCaller"}}})}};
  return callerFirst ? Json::array({caller, manager}) : Json::array({manager, caller});
}

class PromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::ui::registerUiTypes();
    promotion::registerPromotionTypes();
    NotificationManager::instance.clear();
    DailyRetentionCaller::instance.clear();
    ASSERT_TRUE(profile.open("sl-promotion-"));
    sl::App::setUtcOverride(start);
    sl::AppSettings app;
    app.identifier = "com.stuntline.game";
    app.name = "Stuntline";
    app.storeDetailsPage = "https://store.example/store/apps/details?id=";
    sl::App::setSettings(app);
    opened.clear();
    sl::App::setOpener([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    sl::NotificationDelivery::configure({"Stuntline", "com.stuntline.game", "", profile.dir(), ""});
    desktop = sl::test::installRecordingNotifier();
    sl::Log::clear();
  }
  void TearDown() override {
    sl::NotificationDelivery::stop();
    sl::NotificationDelivery::useDesktopNotifier(nullptr);
    sl::App::setOpener({});
    sl::App::setUtcOverride(std::nullopt);
    NotificationManager::instance.clear();
    DailyRetentionCaller::instance.clear();
    profile.close();
  }

  // Puts a scene of these objects into the engine's content and loads it.
  bool loadScene(sl::Engine& engine, const std::string& name, Json objects) {
    engine.content().put("scenes/index", {{"scenes", {"Menu", "Other"}}});
    engine.content().put("scenes/" + name, Json{{"objects", std::move(objects)}});
    return engine.loadSceneNow(name);
  }
  bool logged(const std::string& line) const { return sl::Log::contains(line); }
  std::size_t errors() const {
    std::size_t n = 0;
    for (const auto& l : sl::Log::lines()) n += l.level == sl::LogLevel::Error;
    return n;
  }

  sl::TimePoint start = *sl::parseUtcIso("2026-12-24T18:00:00Z");
  sl::test::TempProfile profile;
  sl::test::RecordingNotifier* desktop = nullptr;
  std::vector<std::string> opened;  // addresses handed to the system's opener
};

}  // namespace promotion::test
