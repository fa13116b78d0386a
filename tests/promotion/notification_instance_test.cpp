// NotificationInstance: a delay from now, or the next local time of day as
// the C library's calendar gives it (month and year ends, daylight saving).
#include "promotion_fixture.h"

#include <cstdlib>
#include <ctime>

#include "promotion/notification_instance.h"

namespace promotion::test {
namespace {

// Runs the case with TZ set to a zone with daylight saving, then restores it.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    // Copied into a string before setenv runs, because the text getenv points to may change with
    // the environment. The comma makes both assignments depend on the if.
    if (const char* tz = std::getenv("TZ")) old_ = tz, had_ = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalZone() {
    // had_ tells a variable that was not set from one that was, so an unset TZ is removed again
    // rather than left behind with empty text. tzset then makes the C library take up the restored
    // zone.
    if (had_) ::setenv("TZ", old_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// Dereferences the parse result unchecked, so it is meant for well-formed literals like those in
// this file.
sl::TimePoint utc(const char* iso) { return *sl::parseUtcIso(iso); }

TEST(NextLocalTimeOfDay, RollsOverMonthAndYearEndsAndDaylightSavingChanges) {
  LocalZone berlin("Europe/Berlin");  // UTC+1 in winter, UTC+2 in summer
  struct Case {
    const char* what;
    const char* now;
    // Hours, minutes and seconds in x, y and z. They are floats, which is why one case checks that
    // fractions are dropped.
    sl::Vec3 at;
    const char* want;
  };
  // The clock-change cases rule out adding 24 hours to today's time. On 28 March 08:30 is 07:30Z,
  // and a day later that would be 09:30 local; the right answer is 06:30Z because UTC+2 applies by
  // then. In October the shift goes the other way, from 06:30Z to 07:30Z.
  const Case cases[] = {
      {"21:00 local on the last day of April: 08:30 on the first of May", "2026-04-30T19:00:00Z", {8, 30, 0},
       "2026-05-01T06:30:00Z"},
      {"07:00 local on the same day: 08:30 today", "2026-04-30T05:00:00Z", {8, 30, 0}, "2026-04-30T06:30:00Z"},
      {"21:00 on New Year's Eve: 08:30 on the first of January", "2026-12-31T20:00:00Z", {8, 30, 0},
       "2027-01-01T07:30:00Z"},
      {"the evening before clocks go forward: 08:30 in summer time", "2026-03-28T20:00:00Z", {8, 30, 0},
       "2026-03-29T06:30:00Z"},
      {"the evening before clocks go back: 08:30 in winter time", "2026-10-24T19:00:00Z", {8, 30, 0},
       "2026-10-25T07:30:00Z"},
      {"exactly the time of day counts as today", "2026-06-10T06:30:00Z", {8, 30, 0}, "2026-06-10T06:30:00Z"},
      {"one second later is tomorrow", "2026-06-10T06:30:01Z", {8, 30, 0}, "2026-06-11T06:30:00Z"},
      {"fractions are dropped", "2026-06-10T05:00:00Z", {8.9f, 30.7f, 59.99f}, "2026-06-10T06:30:59Z"},
      {"29 February of a leap year rolls to 1 March", "2028-02-29T21:00:00Z", {6, 0, 0}, "2028-03-01T05:00:00Z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sl::utcIsoText(NotificationInstance::nextLocalTimeOfDay(utc(c.now), c.at)), c.want) << c.what;
}

class Instance : public PromotionTest {
 protected:
  // The menu's manager and one NotificationInstance with these fields.
  void run(Json fields) {
    fields["type"] = "NotificationInstance";
    Json objects = Json::array({Json{{"name", "Reminder"}, {"components", Json::array({fields})}}});
    for (auto& o : reminderObjects()) objects.push_back(o);
    // Relies on reminderObjects() listing the retention caller last; if that order changes, this
    // removes the wrong object and the pending counts below no longer hold.
    objects.erase(objects.end() - 1);  // no retention caller: only this notification
    // The ASSERT macros return from the enclosing function and so need it to return void; that is
    // why the component is handed over through the instance member.
    ASSERT_TRUE(loadScene(engine, "Menu", objects));
    engine.runFrames(1);
    instance = engine.findFirst<NotificationInstance>();
    ASSERT_NE(instance, nullptr);
  }
  sl::Engine engine;
  NotificationInstance* instance = nullptr;
};

TEST_F(Instance, AdditiveTimeIsADelayFromItsFirstFrame) {
  // Trigger type 0 is the delay: 0 h, 1.5 min and 0 s make 90 s. The fraction counts here, unlike
  // in the time-of-day mode, where it is dropped.
  run({{"uniqueId", 9}, {"timeInHoursAndMinutesAndSeconds", {0, 1.5, 0}}, {"timeToTriggerType", 0},
       {"notificationChannel_Type", 1}, {"doRepeat", true}, {"notificationTitle", "Nitro is full"},
       {"notificationSubtitleText", "Come and burn it"}});
  EXPECT_EQ(instance->notificationTimeToSend, start + 90s);
  EXPECT_EQ(instance->_channelId, "reminder_channel1");
  auto pending = NotificationManager::Instance()->manager->pending();
  ASSERT_EQ(pending.size(), 1u);  // scheduled after the manager's set-up cancelled everything
  EXPECT_EQ(pending[0].notification.id, 9);
  EXPECT_EQ(pending[0].notification.title, "Nitro is full");
  EXPECT_EQ(pending[0].notification.body, "Come and burn it");
  EXPECT_EQ(pending[0].notification.deliveryTime, start + 90s);
  EXPECT_EQ(pending[0].notification.smallIcon, "icon_0");
  EXPECT_EQ(pending[0].notification.largeIcon, "icon_1");
  EXPECT_TRUE(pending[0].reschedule);

  // Shown when it is due.
  sl::App::setUtcOverride(start + 90s);
  // Delivery follows the overridden UTC clock and not the frame time, so moving that clock by 90 s
  // lets a single frame show the notification.
  engine.runFrames(1);
  ASSERT_EQ(desktop->shown.size(), 1u);
  EXPECT_EQ(desktop->shown[0].title, "Nitro is full");
}

TEST_F(Instance, FixTimeGoesToTheChosenChannelAtTheNextLocalTimeOfDay) {
  LocalZone berlin("Europe/Berlin");
  // The clock must be set before run(), because the send time is worked out while the scene
  // starts. At 21:00 local 08:30 has passed, so it falls on 1 May, and at UTC+2 that is 06:30Z.
  start = utc("2026-04-30T19:00:00Z");  // 21:00 local on the last day of April
  sl::App::setUtcOverride(start);
  run({{"uniqueId", 11}, {"timeInHoursAndMinutesAndSeconds", {8, 30, 0}}, {"timeToTriggerType", 1},
       {"notificationChannel_Type", 2}, {"notificationTitle", "Daily ride"}, {"notificationSubtitleText", "Go!"}});
  EXPECT_EQ(sl::utcIsoText(instance->notificationTimeToSend), "2026-05-01T06:30:00Z");
  EXPECT_EQ(instance->_channelId, "news_channel2");
  auto pending = NotificationManager::Instance()->manager->pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.group, "news_channel2");
  // doRepeat is left out of the fields above, so the notification is not rescheduled.
  EXPECT_FALSE(pending[0].reschedule);
  // Channel type values 1 and 2 were covered through the scenes; this covers the remaining id
  // directly, without a scene.
  EXPECT_EQ(NotificationInstance::channelIdOf(NotificationChannel_type::DailyRewardChannel), std::string("game_channel0"));
}

}  // namespace
}  // namespace promotion::test
