/*
 * Turns the time settings of a scene object into one scheduled notification. On the first frame
 * the channel choice becomes an id, and the hours, minutes and seconds become a delivery time.
 * Both are stored in fields before the registered NotificationManager is asked to schedule. The
 * two time helpers take the current time as an argument, so their results don't depend on when
 * they are called.
 */
#include "promotion/notification_instance.h"

#include <ctime>

#include "platform/core/log.h"
#include "promotion/notification_manager.h"
#include "promotion/platform_port.h"

const char* NotificationInstance::channelIdOf(NotificationChannel_type type) {
  switch (type) {
    case NotificationChannel_type::ReminderToOpenGameChannel: return NotificationManager::ReminderChannelId;
    case NotificationChannel_type::DefaultChannel: return NotificationManager::NewsChannelId;
    // DailyRewardChannel has no case of its own and lands here, on the general game channel, as
    // would a value outside the enum.
    default: return NotificationManager::ChannelId;
  }
}

sl::TimePoint NotificationInstance::additiveTime(sl::TimePoint now, sl::Vec3 hms) {
  // Widened to double before multiplying, so fractions carry over: (1.5, 30, 0) gives 5400 + 1800
  // = 7200 seconds.
  const double seconds = static_cast<double>(hms.x) * 3600.0 + static_cast<double>(hms.y) * 60.0 + static_cast<double>(hms.z);
  return now + std::chrono::duration_cast<sl::TimePoint::duration>(std::chrono::duration<double>(seconds));
}

sl::TimePoint NotificationInstance::nextLocalTimeOfDay(sl::TimePoint now, sl::Vec3 hms) {
  const int h = static_cast<int>(hms.x), m = static_cast<int>(hms.y), s = static_cast<int>(hms.z);
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Compares hours first, then minutes, then seconds, moving on only when equal. With 20:15:30 now
  // and 20:15:10 wanted, the seconds decide and the target moves to tomorrow; an exact match stays
  // today.
  const bool later = local.tm_hour != h   ? local.tm_hour > h
                     : local.tm_min != m  ? local.tm_min > m
                                          : local.tm_sec > s;
  // The calendar functions roll the day over month and year ends and pick
  // the offset in force on that day (daylight-saving changes included).
  std::tm target = local;
  if (later) target.tm_mday += 1;
  target.tm_hour = h;
  target.tm_min = m;
  target.tm_sec = s;
  // The copied flag describes today. A negative value makes mktime work out daylight saving for
  // the target day, which would otherwise come out an hour off across a change.
  target.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&target));
}

void NotificationInstance::onFirstFrame() {
  _channelId = channelIdOf(notificationChannel_Type);
  const sl::TimePoint now = promotion::platform().utcNow();
  notificationTimeToSend = timeToTriggerType == TimeToTriggerType::FixTime
                               ? nextLocalTimeOfDay(now, timeInHoursAndMinutesAndSeconds)
                               : additiveTime(now, timeInHoursAndMinutesAndSeconds);
  NotificationManager* m = NotificationManager::Instance();
  if (!m) {
    sl::Log::error("NotificationInstance: no NotificationManager is registered");
    return;
  }
  // The manager's earlier first-frame order matters here: its cancelAllPending would wipe this
  // notification if it ran afterwards.
  m->SendNotification(notificationTitle, notificationSubtitleText, notificationTimeToSend, uniqueId, std::nullopt,
                      doRepeat, _channelId, NotificationManager::smallIconName, NotificationManager::largeIconName);
}

void NotificationInstance::describe(sl::TypeBuilder<NotificationInstance>& t) {
  t.field("notificationTimeToSend", &NotificationInstance::notificationTimeToSend)
      .field("uniqueId", &NotificationInstance::uniqueId)
      .field("timeInHoursAndMinutesAndSeconds", &NotificationInstance::timeInHoursAndMinutesAndSeconds)
      .field("timeToTriggerType", &NotificationInstance::timeToTriggerType)
      .field("notificationChannel_Type", &NotificationInstance::notificationChannel_Type)
      .field("doRepeat", &NotificationInstance::doRepeat)
      .field("notificationTitle", &NotificationInstance::notificationTitle)
      .field("notificationSubtitleText", &NotificationInstance::notificationSubtitleText)
      .field("_channelId", &NotificationInstance::_channelId);
}
