// The reminders: the manager's set-up cancels what earlier runs left, the
// caller schedules three reminders once per run, and both stay single.
#include "promotion_fixture.h"

#include "platform/notify/pending_store.h"
#include "platform/prefs/pref_store.h"

namespace promotion::test {
namespace {

struct Due {
  int id;
  std::string title, body, due;
};

// Reads whichever preference store is in use at the moment of the call, so after the store is
// swapped it shows what the new one holds.
std::vector<Due> pendingNow() {
  std::vector<Due> out;
  for (const auto& j : sl::NotificationDelivery::pendingJson(sl::Prefs::store()))
    out.push_back({j["id"].get<int>(), j["title"], j["body"], j["due"]});
  return out;
}

// Picks the timer time out of each recorded systemd-run call, in call order, giving text such as
// "2026-12-24 20:00:00 UTC".
std::vector<std::string> handedOffCalendars(const sl::test::StandInServiceManager& manager) {
  std::vector<std::string> out;
  for (const auto& c : manager.calls("systemd-run")) out.push_back(sl::test::argWithPrefix(c, "--on-calendar="));
  return out;
}

class Reminders : public PromotionTest {};

TEST_F(Reminders, ASecondStartAnHourLaterLeavesExactlyItsOwnThreeReminders) {
  // Created ahead of start(), so that delivery finds a service manager to hand its timers to.
  sl::test::StandInServiceManager manager;
  sl::NotificationDelivery::start({"Stuntline", "com.stuntline.game", "", profile.dir(), "/usr/games/stuntline"});
  ASSERT_NE(sl::NotificationDelivery::serviceManager(), nullptr);
  {
    // The inner scope destroys this engine before the second run builds its own, as the end of a
    // process would.
    sl::Engine engine;
    ASSERT_TRUE(loadScene(engine, "Menu", reminderObjects()));
    engine.runFrames(2);
    auto first = pendingNow();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].due, "2026-12-24T20:00:00Z");
  }
  // The start time of 18:00 plus 2, 12 and 23 hours.
  EXPECT_EQ(handedOffCalendars(manager),
            (std::vector<std::string>{"2026-12-24 20:00:00 UTC", "2026-12-25 06:00:00 UTC", "2026-12-25 17:00:00 UTC"}));
  // Forgets the first run's calls, so that calls[0] below is the first thing the second run does.
  manager.clear();

  // The game closes; it starts again an hour later, as a new process.
  NotificationManager::instance.clear();
  DailyRetentionCaller::instance.clear();
  // Lets go of the first run's store before the profile is opened again, so the reminders read
  // next come from disk and not from memory.
  sl::Prefs::useInMemory();
  std::string error;
  auto store = sl::PrefStore::open(profile.dir(), error);
  ASSERT_TRUE(store) << error;
  sl::Prefs::use(std::move(store));
  ASSERT_EQ(pendingNow().size(), 3u);  // kept in the profile while the game was closed
  sl::App::setUtcOverride(start + 1h);

  sl::Engine engine;
  ASSERT_TRUE(loadScene(engine, "Menu", reminderObjects()));
  engine.runFrames(2);
  auto second = pendingNow();
  ASSERT_EQ(second.size(), 3u);
  // Counted from 19:00, the second start: 2 hours give 21:00, 12 give 07:00 and 23 give 18:00 the
  // next day. A leftover from the first run would show as a fourth entry or a time one hour early.
  const std::vector<std::tuple<int, std::string, std::string, std::string>> want = {
      {2, "We miss you!", "You've been away for 2 hours", "2026-12-24T21:00:00Z"},
      {3, "We miss you!", "You've been away for 12 hours", "2026-12-25T07:00:00Z"},
      {4, "Your Ruzedi Need you!", "You've been away for 1 day", "2026-12-25T18:00:00Z"},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(second[i].id, std::get<0>(want[i]));
    EXPECT_EQ(second[i].title, std::get<1>(want[i]));
    EXPECT_EQ(second[i].body, std::get<2>(want[i]));
    EXPECT_EQ(second[i].due, std::get<3>(want[i]));
  }
  for (const auto& j : sl::NotificationDelivery::pendingJson(sl::Prefs::store()))
    EXPECT_EQ(j["channel"], "reminder_channel1");
  // At the service manager too: the first run's timers were stopped before
  // the new ones were handed over.
  auto calls = manager.calls();
  ASSERT_FALSE(calls.empty());
  // The "--" ends the options, so the patterns after it are taken as unit names.
  EXPECT_EQ(calls[0], (std::vector<std::string>{"systemctl", "--user", "stop", "--",
                                                sl::NotificationDelivery::unitPattern() + ".timer",
                                                sl::NotificationDelivery::unitPattern() + ".service"}));
  EXPECT_EQ(handedOffCalendars(manager),
            (std::vector<std::string>{"2026-12-24 21:00:00 UTC", "2026-12-25 07:00:00 UTC", "2026-12-25 18:00:00 UTC"}));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(Reminders, TheManagerSetsUpFirstWhateverTheTreeOrder) {
  sl::Engine engine;
  ASSERT_TRUE(loadScene(engine, "Menu", reminderObjects(/*callerFirst=*/true)));
  engine.runFrames(1);
  // An uninitialised scheduler schedules nothing, so three pending reminders after a single frame
  // prove that the manager was set up before the caller used it.
  EXPECT_EQ(pendingNow().size(), 3u);
  NotificationManager* m = NotificationManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->manager.get(), nullptr);
  const auto& channels = m->manager->channels();
  ASSERT_EQ(channels.size(), 3u);
  // Listed by id in alphabetical order, not by the number in the id: news_channel2 comes before
  // reminder_channel1.
  const std::vector<std::tuple<std::string, std::string, std::string>> want = {
      {"game_channel0", "Game Alerts", "Game notifications"},
      {"news_channel2", "News", "News and Events"},
      {"reminder_channel1", "Reminders", "Reminder notifications"}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(channels[i].id, std::get<0>(want[i]));
    EXPECT_EQ(channels[i].name, std::get<1>(want[i]));
    EXPECT_EQ(channels[i].description, std::get<2>(want[i]));
    EXPECT_TRUE(channels[i].showsBadge);
    EXPECT_FALSE(channels[i].lights);
    EXPECT_TRUE(channels[i].vibrates);
    EXPECT_EQ(channels[i].vibrationPattern, (std::vector<long long>{0, 400, 200, 400}));
    EXPECT_EQ(channels[i].importance, sl::NotificationImportance::Default);
    EXPECT_EQ(channels[i].style, sl::NotificationStyle::PopUp);
    EXPECT_EQ(channels[i].lockScreenPrivacy, sl::LockScreenPrivacy::Public);
  }
  // Set up once: nothing is cancelled again later in the run.
  EXPECT_EQ(desktop->closeAllCalls, 1);
}

TEST_F(Reminders, ALaterSceneBringsDuplicatesThatRemoveThemselves) {
  sl::Engine engine;
  ASSERT_TRUE(loadScene(engine, "Menu", reminderObjects()));
  engine.runFrames(2);
  NotificationManager* first = NotificationManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(pendingNow().size(), 3u);
  // Time goes on; were a reminder scheduled again, its due time would move.
  sl::App::setUtcOverride(start + 10min);
  engine.content().put("scenes/Other", Json{{"objects", reminderObjects()}});
  engine.loadScene("Other");
  engine.runFrames(3);
  // The same object as before the scene change, so the newcomer is the one that gave way.
  EXPECT_EQ(NotificationManager::Instance(), first);
  EXPECT_EQ(engine.findAll<NotificationManager>().size(), 1u);
  EXPECT_EQ(engine.findAll<DailyRetentionCaller>().size(), 1u);
  auto pending = pendingNow();
  ASSERT_EQ(pending.size(), 3u);
  // Scheduling again at 18:10 would have moved this to 20:10.
  EXPECT_EQ(pending[0].due, "2026-12-24T20:00:00Z");
  EXPECT_EQ(desktop->closeAllCalls, 1);  // the duplicate manager cancelled nothing
}

TEST_F(Reminders, WithoutAManagerTheFailureIsLoggedAndNothingIsScheduled) {
  sl::Engine engine;
  // In the default order entry 0 is the manager's object and entry 1 the caller's.
  Json caller = reminderObjects()[1];
  ASSERT_TRUE(loadScene(engine, "Menu", Json::array({caller})));
  engine.runFrames(2);
  EXPECT_TRUE(logged("no NotificationManager is registered"));
  EXPECT_TRUE(pendingNow().empty());
}

TEST_F(Reminders, AnUninitialisedSchedulerSchedulesNothingAndLogsNothing) {
  sl::Engine engine;
  Json objects = reminderObjects();
  // Picked by position: object 0 is the manager's, and its component 1 is the NotificationManager,
  // behind a NotificationScheduler that stays enabled. Reordering reminderObjects() would switch
  // off something else.
  objects[0]["components"][1]["enabled"] = false;  // the manager never sets up
  ASSERT_TRUE(loadScene(engine, "Menu", objects));
  engine.runFrames(2);
  EXPECT_TRUE(pendingNow().empty());
  // Unlike the test without a manager, this case has to pass silently.
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace promotion::test
