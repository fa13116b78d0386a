// The notification scheduler on its own: channels, scheduling by id,
// pending notifications kept in the profile, delivery of due ones to the
// desktop, and the hand-off to the user service manager.
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/app/console.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/notify/notification_delivery.h"
#include "platform/notify/notification_scheduler.h"
#include "platform/notify/pending_store.h"
#include "platform/notify/time_text.h"
#include "platform/prefs/pref_store.h"
#include "support/notify_standins.h"
#include "support/temp_profile.h"

namespace sl::test {
namespace {

using namespace std::chrono_literals;

// Due times in these tests are offsets from this moment, so expected texts can be worked out by
// hand: kStart + 2h is 23:00:00 UTC on the same day. The parse result is dereferenced unchecked,
// so the literal must stay a valid UTC time.
const TimePoint kStart = *parseUtcIso("2026-03-31T21:00:00Z");

// The importance given here decides the urgency seen on the desktop: Default comes out as Normal,
// Low as Low.
NotificationChannel channel(const std::string& id, NotificationImportance importance = NotificationImportance::Default) {
  NotificationChannel c;
  c.id = id;
  c.name = id + " name";
  c.importance = importance;
  return c;
}

// The group must name a registered channel, or scheduling is refused. The icons are bare names;
// delivery turns "icon_0" into the path of icon_0.png in the icons folder.
Notification note(int id, const std::string& title, TimePoint due, const std::string& group = "alerts") {
  Notification n;
  n.id = id;
  n.title = title;
  n.body = title + " body";
  n.group = group;
  n.deliveryTime = due;
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  return n;
}

class Scheduler : public ::testing::Test {
 protected:
  // The profile opens first because the delivery settings need its directory, and the clock is
  // pinned so that nothing falls due by itself. The scheduler is left uninitialised on purpose:
  // some tests must first fill the store or put a service manager in place, and then call init().
  void SetUp() override {
    ASSERT_TRUE(profile.open("sl-notify-"));
    App::setUtcOverride(kStart);
    Log::clear();
    registerNotifyTypes();
    NotificationDelivery::configure({"Stuntline", "com.example.game", STUNTLINE_CONTENT_DIR "/icons", profile.dir(), ""});
    desktop = installRecordingNotifier();
    scheduler = engine.createObject("Notifications")->addComponent<NotificationScheduler>();
  }
  // Clock, delivery and notifier are set through static calls and outlive the fixture, so each is
  // put back here; otherwise the next test would start with this one's time and notifier.
  void TearDown() override {
    NotificationDelivery::stop();
    NotificationDelivery::useDesktopNotifier(nullptr);
    App::setUtcOverride(std::nullopt);
    profile.close();
  }
  // Registers the two channels that tests may name as a group. Any other group, such as "news", is
  // refused.
  bool init() { return scheduler->initialize({channel("alerts"), channel("quiet", NotificationImportance::Low)}); }
  // Ends the process's hold on the profile and opens it again, as a new run would.
  void reopenProfile() {
    // The current store is dropped before the same directory is opened again, so what is read
    // afterwards has come from the files and not from memory. A failed ASSERT here only leaves
    // this helper; the calling test goes on.
    Prefs::useInMemory();
    std::string error;
    auto store = PrefStore::open(profile.dir(), error);
    ASSERT_TRUE(store) << error;
    Prefs::use(std::move(store));
  }

  // Members are destroyed in reverse order, so the engine and its components go before the profile
  // they were set up with.
  TempProfile profile;
  Engine engine;
  RecordingNotifier* desktop = nullptr;
  NotificationScheduler* scheduler = nullptr;
};

TEST_F(Scheduler, SchedulesUnderExplicitIdsReplacingAndKeepsThemInTheProfile) {
  // Nothing before initialisation.
  EXPECT_FALSE(scheduler->createNotification());
  // The note itself is in order; it is refused only because no channels exist until initialize()
  // has run.
  EXPECT_FALSE(scheduler->schedule(note(1, "early", kStart + 1h)));
  ASSERT_TRUE(init());
  EXPECT_TRUE(scheduler->initialized());
  auto fresh = scheduler->createNotification();
  ASSERT_TRUE(fresh);
  // A fresh notification starts with the current time as its delivery time, here the pinned
  // kStart.
  EXPECT_EQ(fresh->deliveryTime, kStart);

  // The later one is scheduled first, so the order checked below must come from the due times and
  // not from the order of the calls.
  ASSERT_TRUE(scheduler->schedule(note(2, "first", kStart + 2h)));
  ASSERT_TRUE(scheduler->schedule(note(3, "other", kStart + 1h, "quiet")));
  // The same id again replaces the pending one.
  auto again = scheduler->schedule(note(2, "second", kStart + 3h));
  ASSERT_TRUE(again);
  // The flag is set through the returned handle after the notification was stored, so it has to be
  // written to the profile a second time. The check after reopening proves that it was.
  again->setReschedule(true);
  // A channel that was not registered takes nothing.
  EXPECT_FALSE(scheduler->schedule(note(4, "nowhere", kStart + 1h, "news")));
  EXPECT_TRUE(Log::contains("notifications: notification 4 not scheduled: no channel \"news\""));

  reopenProfile();
  auto pending = PendingNotificationStore(Prefs::store()).all();
  // Of the four calls since initialisation, one replaced id 2 and one was refused, which leaves
  // ids 2 and 3.
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].notification.id, 3);  // earliest first
  EXPECT_EQ(pending[1].notification.id, 2);
  EXPECT_EQ(pending[1].notification.title, "second");
  EXPECT_EQ(pending[1].notification.deliveryTime, kStart + 3h);
  EXPECT_EQ(pending[1].notification.smallIcon, "icon_0");
  // A badge that was never set must come back as absent, not as zero.
  EXPECT_FALSE(pending[1].notification.badgeNumber);
  EXPECT_TRUE(pending[1].reschedule);
  EXPECT_FALSE(pending[0].reschedule);

  scheduler->cancelAllPending();
  EXPECT_TRUE(scheduler->pending().empty());
  scheduler->cancelAllDisplayed();
  // Both cancel calls have run by now, yet the desktop was asked to close its notices just once.
  EXPECT_EQ(desktop->closeAllCalls, 1);
}

TEST_F(Scheduler, DueNotificationsAreShownOnceAndARefusalIsTriedAgainLater) {
  ASSERT_TRUE(init());
  auto n = note(7, "Ride again", kStart + 90s);
  n.badgeNumber = 3;
  ASSERT_TRUE(scheduler->schedule(n));
  ASSERT_TRUE(scheduler->schedule(note(8, "Later", kStart + 1h, "quiet")));
  // With the clock still at kStart, frames alone must not make anything due.
  engine.runFrames(3);
  EXPECT_TRUE(desktop->shown.empty());

  // The clock stands exactly on the due time, which already counts as due. Three frames run, but
  // one notice appears, since showing it takes it off the pending list.
  App::setUtcOverride(kStart + 90s);
  engine.runFrames(3);
  ASSERT_EQ(desktop->shown.size(), 1u);
  const DesktopNotice& shown = desktop->shown[0];
  EXPECT_EQ(shown.id, 7);
  EXPECT_EQ(shown.title, "Ride again");
  EXPECT_EQ(shown.body, "Ride again body");
  EXPECT_EQ(std::filesystem::path(shown.iconPath).filename(), "icon_0.png");
  EXPECT_EQ(std::filesystem::path(shown.imagePath).filename(), "icon_1.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(shown.iconPath));
  EXPECT_EQ(shown.urgency, NotificationUrgency::Normal);
  ASSERT_EQ(scheduler->pending().size(), 1u);
  EXPECT_EQ(scheduler->pending()[0].notification.id, 8);

  // The desktop service refuses: kept pending, logged, not tried every frame.
  desktop->failWith = "no notification service";
  // Notification 8 falls due now and is refused. Five frames at the same moment must give a single
  // log line, or a broken desktop service would flood the log.
  App::setUtcOverride(kStart + 1h);
  engine.runFrames(5);
  EXPECT_EQ(Log::count("notifications: notification 8 not shown: no notification service"), 1u);
  EXPECT_EQ(scheduler->pending().size(), 1u);
  desktop->failWith.clear();
  // Thirty seconds after the refusal is still too early for another try, although the service
  // would now accept it; 61 seconds after it, the next try goes through. The retry wait therefore
  // lies between these two.
  App::setUtcOverride(kStart + 1h + 30s);
  engine.runFrames(2);
  EXPECT_EQ(desktop->shown.size(), 1u);
  App::setUtcOverride(kStart + 1h + 61s);
  engine.runFrames(2);
  ASSERT_EQ(desktop->shown.size(), 2u);
  EXPECT_EQ(desktop->shown[1].urgency, NotificationUrgency::Low);  // the low-importance channel
  EXPECT_TRUE(scheduler->pending().empty());
}

TEST_F(Scheduler, PendingNotificationsAnswerAsJsonOnTheConsole) {
  ASSERT_TRUE(init());
  // The half second must show up as ".500Z" in the reply, while a due time on a whole second
  // carries no fraction. Quotes and the line break check the escaping.
  auto n = note(2, "We \"miss\" you!", kStart + 2h + 500ms);
  n.body = "Line one\nline two";
  ASSERT_TRUE(scheduler->schedule(n));
  ASSERT_TRUE(scheduler->schedule(note(3, "Sooner", kStart + 1h, "quiet")));
  registerNotificationCommands();
  Console console(engine);
  auto reply = console.execute("notifications");
  ASSERT_TRUE(reply);
  ASSERT_TRUE((*reply)["ok"].get<bool>()) << reply->dump();
  // Parsed values are compared, so spacing and key order in the reply don't matter, but the order
  // of the array does: earliest due first.
  EXPECT_EQ((*reply)["value"], Json::parse(R"([
    {"id": 3, "channel": "quiet", "title": "Sooner", "body": "Sooner body", "due": "2026-03-31T22:00:00Z"},
    {"id": 2, "channel": "alerts", "title": "We \"miss\" you!", "body": "Line one\nline two",
     "due": "2026-03-31T23:00:00.500Z"}])"));
  // The command takes no arguments, and an extra word gives a reply that is not ok.
  EXPECT_FALSE((*console.execute("notifications now"))["ok"].get<bool>());
}

TEST_F(Scheduler, HandsEachPendingNotificationToTheUserServiceManagerAsData) {
  StandInServiceManager manager;
  NotificationDelivery::start({"Stuntline", "com.example.game", STUNTLINE_CONTENT_DIR "/icons", profile.dir(),
                               "/opt/game/bin/stuntline"});
  ASSERT_NE(NotificationDelivery::serviceManager(), nullptr);
  EXPECT_TRUE(Log::contains(
      "notifications: shown through the desktop notification service while the game runs, and handed to the user "
      "service manager for the time it is closed"));
  ASSERT_TRUE(init());

  // A title and body a shell would take apart: they must arrive as they are.
  const std::string title = "We miss you! $(touch /tmp/x); `id` \"q\" 's' *";
  const std::string body = "You've been away\nfor 2 hours && exit 1";
  auto n = note(2, title, kStart + 2h);
  n.body = body;
  ASSERT_TRUE(scheduler->schedule(n));
  const std::string unit = NotificationDelivery::unitName(2);
  // Only the two ends of the name are fixed here: the application id in front and the
  // notification's id at the back. Rescheduling id 2 gives the same unit name, which is what lets
  // the stop call find the old timer.
  EXPECT_EQ(unit.rfind("com.example.game-notification-", 0), 0u) << unit;
  EXPECT_EQ(unit.substr(unit.size() - 2), "-2");

  auto calls = manager.calls();
  ASSERT_EQ(calls.size(), 2u);
  // Stopping a unit of that name first makes a new hand-off replace the old.
  EXPECT_EQ(calls[0], (std::vector<std::string>{"systemctl", "--user", "stop", "--", unit + ".timer", unit + ".service"}));
  const auto& run = calls[1];
  ASSERT_EQ(run[0], "systemd-run");
  EXPECT_EQ(run[1], "--user");
  EXPECT_EQ(argWithPrefix(run, "--unit="), unit);
  // kStart + 2h, written in UTC so that the timer does not depend on the machine's time zone.
  EXPECT_EQ(argWithPrefix(run, "--on-calendar="), "2026-03-31 23:00:00 UTC");
  // Everything after "--" is the command to run, so no title or body can be read as an option of
  // systemd-run.
  auto dashes = std::find(run.begin(), run.end(), "--");
  ASSERT_NE(dashes, run.end());
  std::vector<std::string> command(dashes + 1, run.end());
  ASSERT_GE(command.size(), 3u);
  EXPECT_EQ(command[0], "/opt/game/bin/stuntline");
  EXPECT_EQ(command[1], "--deliver-notification");
  EXPECT_EQ(argAfter(command, "--title"), title);
  EXPECT_EQ(argAfter(command, "--body"), body);
  EXPECT_EQ(argAfter(command, "--id"), "2");
  // The due time and the profile travel with the command so that the delivery can check the
  // notification against the pending one. The profile path must be absolute, because the unit does
  // not start in the game's working directory.
  EXPECT_EQ(argAfter(command, "--due"), "2026-03-31T23:00:00Z");
  EXPECT_EQ(argAfter(command, "--profile"), std::filesystem::absolute(profile.dir()).string());
  EXPECT_EQ(std::filesystem::path(argAfter(command, "--icon")).filename(), "icon_0.png");
  // The title holds a command that would create this file if a shell ever expanded it.
  EXPECT_FALSE(std::filesystem::exists("/tmp/x"));

  // Shown by the running game: its timer is stopped. Cancelling stops every
  // unit of the profile.
  manager.clear();
  ASSERT_TRUE(scheduler->schedule(note(5, "soon", kStart + 1s)));
  App::setUtcOverride(kStart + 1s);
  engine.runFrames(2);
  ASSERT_EQ(desktop->shown.size(), 1u);
  scheduler->cancelAllPending();
  calls = manager.calls();
  const std::string unit5 = NotificationDelivery::unitName(5);
  // Scheduling id 5 makes two calls, stop and run; showing it makes the third, and cancelling
  // everything the fourth. Id 2 is still pending but not due, so it adds none before the cancel.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1][0], "systemd-run");
  EXPECT_EQ(calls[2], (std::vector<std::string>{"systemctl", "--user", "stop", "--", unit5 + ".timer", unit5 + ".service"}));
  const std::string all = NotificationDelivery::unitPattern();
  // systemctl matches the trailing star against unit names, so one call covers all ids without
  // listing them.
  EXPECT_EQ(all.back(), '*');
  EXPECT_EQ(calls[3], (std::vector<std::string>{"systemctl", "--user", "stop", "--", all + ".timer", all + ".service"}));
}

TEST_F(Scheduler, InitialisingHandsOffAgainWhatWasMarkedForRescheduling) {
  // Left pending by an earlier run: the session's timers may be gone since.
  PendingNotificationStore store(Prefs::store());
  // Three records separate the conditions: id 2 is marked and still ahead, id 3 is ahead but not
  // marked, id 4 is marked but already past. Only id 2 may reach systemd-run. They are written
  // straight to the store because init() has to find them there.
  ASSERT_TRUE(store.put({note(2, "kept", kStart + 2h), true}));
  ASSERT_TRUE(store.put({note(3, "once", kStart + 3h), false}));
  ASSERT_TRUE(store.put({note(4, "past", kStart - 1h), true}));
  StandInServiceManager manager;
  NotificationDelivery::start({"Stuntline", "com.example.game", STUNTLINE_CONTENT_DIR "/icons", profile.dir(),
                               "/opt/game/bin/stuntline"});
  ASSERT_TRUE(init());
  auto runs = manager.calls("systemd-run");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(argWithPrefix(runs[0], "--unit="), NotificationDelivery::unitName(2));
  // Icon names come from scene data: only a picture of the icons folder is used.
  EXPECT_EQ(NotificationDelivery::iconPath("../icons/icon_0"), "");
  EXPECT_EQ(NotificationDelivery::iconPath("missing_icon"), "");
}

TEST_F(Scheduler, WithoutAUserServiceManagerNothingIsHandedOff) {
  StandInServiceManager manager("offline");
  NotificationDelivery::start({"Stuntline", "com.example.game", "", profile.dir(), "/opt/game/bin/stuntline"});
  EXPECT_EQ(NotificationDelivery::serviceManager(), nullptr);
  EXPECT_TRUE(Log::contains(
      "notifications: shown through the desktop notification service while the game runs only (the user service "
      "manager is offline)"));
  ASSERT_TRUE(init());
  ASSERT_TRUE(scheduler->schedule(note(2, "kept", kStart + 2h)));
  EXPECT_TRUE(manager.calls().empty());
  // The notification stays pending even though no timer was made, so the running game can still
  // show it when it falls due.
  EXPECT_EQ(scheduler->pending().size(), 1u);
}

// The delivery mode a handed-off timer runs while the game is closed.
class HandedOffDelivery : public Scheduler {
 protected:
  // The title starts with a dash, so the parser must take whatever follows "--title" as its value.
  // The profile directory has to stay at index 1, where a test below replaces it.
  std::vector<std::string> args(int id, TimePoint due) {
    return {"--profile", profile.dir().string(), "--id", std::to_string(id), "--due", utcIsoText(due),
            "--app-name", "Stuntline", "--urgency", "low", "--title", "-t looks like a flag", "--body", "b"};
  }
};

TEST_F(HandedOffDelivery, ShowsOnlyWhatTheClosedGameStillHoldsPending) {
  ASSERT_TRUE(init());
  ASSERT_TRUE(scheduler->schedule(note(2, "stored title", kStart + 2h)));
  // While a running game holds the profile, it shows its notifications itself.
  EXPECT_EQ(runHandedOffDelivery(args(2, kStart + 2h)), 0);
  EXPECT_TRUE(desktop->shown.empty());

  Prefs::useInMemory();  // the game ends
  EXPECT_EQ(runHandedOffDelivery(args(2, kStart + 3h)), 0);  // rescheduled since: not this one
  EXPECT_TRUE(desktop->shown.empty());
  // Id and due time now both match the pending record. The clock still reads kStart, two hours
  // early, so the delivery leaves the waiting to the timer and does not compare with the present
  // time.
  EXPECT_EQ(runHandedOffDelivery(args(2, kStart + 2h)), 0);
  ASSERT_EQ(desktop->shown.size(), 1u);
  EXPECT_EQ(desktop->shown[0].id, 2);
  // Title and urgency come from the arguments, not the store, which holds "stored title" on a
  // channel of default importance.
  EXPECT_EQ(desktop->shown[0].title, "-t looks like a flag");
  EXPECT_EQ(desktop->shown[0].urgency, NotificationUrgency::Low);
  // Shown once: it is no longer pending.
  EXPECT_EQ(runHandedOffDelivery(args(2, kStart + 2h)), 0);
  EXPECT_EQ(desktop->shown.size(), 1u);
  reopenProfile();
  EXPECT_TRUE(PendingNotificationStore(Prefs::store()).all().empty());

  // A profile that is gone is not made anew.
  auto gone = args(2, kStart + 2h);
  gone[1] = profile.dir().string() + "-gone";
  EXPECT_EQ(runHandedOffDelivery(gone), 0);
  EXPECT_FALSE(std::filesystem::exists(gone[1]));

  // Bad arguments are refused.
  EXPECT_EQ(runHandedOffDelivery({"--profile", profile.dir().string(), "--id", "2"}), 2);
  EXPECT_EQ(runHandedOffDelivery({"--bogus", "x"}), 2);
}

TEST(TimeText, UtcIsoTextRoundTripsAndRejectsWhatIsNoTime) {
  // Expected values are milliseconds since 1970. The cases take in the epoch itself, the last
  // second of a year, a leap day and a fraction, and each text must come back unchanged from
  // utcIsoText().
  const std::vector<std::pair<std::string, long long>> good = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-12-31T23:59:59Z", 1798761599000},
      {"2024-02-29T12:00:00.250Z", 1709208000250},
  };
  for (const auto& [text, ms] : good) {
    auto t = parseUtcIso(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(unixMillis(*t), ms) << text;
    EXPECT_EQ(utcIsoText(*t), text);
  }
  EXPECT_EQ(serviceManagerCalendarText(*parseUtcIso("2026-12-31T23:59:59Z")), "2026-12-31 23:59:59 UTC");
  // Each text breaks one rule: empty, no time of day, no Z, a space for the T, a day or month that
  // does not exist, an offset instead of Z, and a point without digits after it.
  for (const char* bad : {"", "2026-12-31", "2026-12-31T23:59:59", "2026-12-31 23:59:59Z", "2026-02-30T00:00:00Z",
                          "2026-13-01T00:00:00Z", "2026-12-31T23:59:59+01:00", "2026-12-31T23:59:59.Z"})
    EXPECT_FALSE(parseUtcIso(bad)) << bad;
}

}  // namespace
}  // namespace sl::test
