// Delivery through libnotify to a real notification service: the test's own
// small server (notification_server) on a private session bus, which the
// test command starts with dbus-run-session. Every call the server gets is
// read back from its record file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/notify/notification_delivery.h"
#include "platform/notify/notification_scheduler.h"
#include "platform/notify/pending_store.h"
#include "platform/notify/time_text.h"
#include "platform/prefs/pref_store.h"
#include "support/notify_standins.h"
#include "support/temp_profile.h"

extern char** environ;

namespace sl::test {
namespace {

using namespace std::chrono_literals;

const TimePoint kStart = *parseUtcIso("2026-07-01T09:00:00Z");
const std::string kIcons = STUNTLINE_CONTENT_DIR "/icons";

std::string fileUri(const std::string& name) {
  return "file://" + std::filesystem::absolute(kIcons + "/" + name).lexically_normal().string();
}

class DesktopDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only on the private bus the test command starts: run by hand on a
    // desktop, this would show real notifications.
    if (!std::getenv("STUNTLINE_PRIVATE_BUS") || !std::getenv("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "needs the private session bus of its test command (dbus-run-session)";
    ASSERT_TRUE(profile.open("sl-desktop-notify-"));
    record = profile.dir().string() + ".calls";
    std::filesystem::remove(record);
    App::setUtcOverride(kStart);
    Log::clear();
    NotificationDelivery::configure({"Stuntline", "com.example.game", kIcons, profile.dir(), ""});
    NotificationDelivery::useDesktopNotifier(makeLibnotifyNotifier("Stuntline"));
  }
  void TearDown() override {
    stopServer();
    std::filesystem::remove(record);
    App::setUtcOverride(std::nullopt);
    profile.close();
  }

  void stopServer() {
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
    server = -1;
  }
  void startServer() {
    std::filesystem::remove(record);
    std::vector<std::string> args = {NOTIFICATION_SERVER, record};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    for (int i = 0; i < 500 && calls().empty(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(calls().empty()) << "the notification server did not come up";
    ASSERT_EQ(calls()[0], Json({{"ready", true}}));
  }
  std::vector<Json> calls() const {
    std::vector<Json> out;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }
  std::vector<Json> calls(const std::string& method) const {
    std::vector<Json> out;
    for (auto& c : calls())
      if (c.value("method", "") == method) out.push_back(c);
    return out;
  }

  TempProfile profile;
  std::string record;
  pid_t server = -1;
};

// Runs a program with an argument vector and waits for it; its exit status.
int runAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DesktopDelivery, ADueNotificationReachesTheServiceOnceItIsThere) {
  Engine engine;
  auto* scheduler = engine.createObject("Notifications")->addComponent<NotificationScheduler>();
  NotificationChannel reminders;
  reminders.id = "reminders";
  ASSERT_TRUE(scheduler->initialize({reminders}));
  Notification n;
  n.id = 2;
  n.title = "We miss you!";
  n.body = "You've been away for 2 hours";
  n.group = "reminders";
  n.deliveryTime = kStart + 2h;
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  ASSERT_TRUE(scheduler->schedule(n));

  // Due, but no notification service owns its name on the bus yet.
  App::setUtcOverride(kStart + 2h);
  engine.runFrames(2);
  EXPECT_EQ(scheduler->pending().size(), 1u);
  bool refused = false;
  for (const auto& l : Log::lines()) refused = refused || l.text.rfind("notifications: notification 2 not shown: ", 0) == 0;
  EXPECT_TRUE(refused);

  startServer();
  App::setUtcOverride(kStart + 2h + 61s);
  engine.runFrames(2);
  auto shown = calls("Notify");
  ASSERT_EQ(shown.size(), 1u);
  const Json& c = shown[0];
  EXPECT_EQ(c["app_name"], "Stuntline");
  EXPECT_EQ(c["summary"], "We miss you!");
  EXPECT_EQ(c["body"], "You've been away for 2 hours");
  EXPECT_EQ(c["app_icon"], fileUri("icon_0.png"));
  EXPECT_EQ(c["hints"]["image-path"], fileUri("icon_1.png"));
  EXPECT_EQ(c["hints"]["urgency"], 1);
  EXPECT_TRUE(scheduler->pending().empty());
  std::cout << "notification server got: " << c.dump() << "\n";

  // Cancelling what is on screen closes it at the service.
  scheduler->cancelAllDisplayed();
  auto closed = calls("CloseNotification");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0]["id"], c["id"]);

  // The service restarts while the game runs: later notifications reach the new one.
  stopServer();
  startServer();
  n.id = 3;
  n.title = "Back on the ramps?";
  ASSERT_TRUE(scheduler->schedule(n));
  engine.runFrames(2);
  shown = calls("Notify");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["summary"], "Back on the ramps?");
}

TEST_F(DesktopDelivery, AHandedOffTimerShowsItWhileTheGameIsClosed) {
  StoredNotification s;
  s.notification.id = 4;
  s.notification.title = "Your Ruzedi Need you!";
  s.notification.body = "You've been away for 1 day";
  s.notification.group = "reminders";
  s.notification.deliveryTime = kStart + 23h;
  ASSERT_TRUE(PendingNotificationStore(Prefs::store()).put(s));
  Prefs::useInMemory();  // the game has ended
  startServer();
  EXPECT_EQ(runHandedOffDelivery({"--profile", profile.dir().string(), "--id", "4", "--due",
                                  utcIsoText(kStart + 23h), "--app-name", "Stuntline", "--urgency", "normal",
                                  "--icon", kIcons + "/icon_0.png", "--title", s.notification.title, "--body",
                                  s.notification.body}),
            0);
  auto shown = calls("Notify");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["summary"], "Your Ruzedi Need you!");
  EXPECT_EQ(shown[0]["body"], "You've been away for 1 day");
  EXPECT_EQ(shown[0]["app_icon"], fileUri("icon_0.png"));
  std::cout << "notification server got: " << shown[0].dump() << "\n";
}

TEST_F(DesktopDelivery, WhatTheGameHandsToTheServiceManagerShowsTheReminderOnceTheGameIsClosed) {
  // The game runs a few frames with stand-in service-manager programs on PATH.
  std::string runProfile = profile.dir().string() + "-game";
  std::filesystem::remove_all(runProfile);
  std::vector<std::vector<std::string>> runs;
  {
    StandInServiceManager manager;
    ASSERT_EQ(runAndWait({STUNTLINE_EXECUTABLE, "--headless", "--profile", runProfile, "--frames", "5"}), 0);
    runs = manager.calls("systemd-run");
  }
  ASSERT_EQ(runs.size(), 3u);
  const auto& run = runs[0];
  std::vector<std::string> command(std::find(run.begin(), run.end(), "--") + 1, run.end());
  ASSERT_EQ(argAfter(command, "--id"), "2");

  // The timer's time has come: the service manager runs the command as given.
  startServer();
  EXPECT_EQ(runAndWait(command), 0);
  auto shown = calls("Notify");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["app_name"], "Stuntline");
  EXPECT_EQ(shown[0]["summary"], "We miss you!");
  EXPECT_EQ(shown[0]["body"], "You've been away for 2 hours");
  EXPECT_EQ(std::filesystem::path(shown[0]["app_icon"].get<std::string>()).filename(), "icon_0.png");
  // Shown once: the reminder left the profile's pending ones.
  EXPECT_EQ(runAndWait(command), 0);
  EXPECT_EQ(calls("Notify").size(), 1u);
  std::filesystem::remove_all(runProfile);
}

}  // namespace
}  // namespace sl::test
