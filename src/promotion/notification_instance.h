#pragma once
// NotificationInstance: a behaviour a scene carries to schedule one
// configured notification before its first frame, either a delay from now
// or at the next local time of day.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/notify/time_text.h"

enum class TimeToTriggerType { AdditiveTime = 0, FixTime = 1 };
enum class NotificationChannel_type { DailyRewardChannel = 0, ReminderToOpenGameChannel = 1, DefaultChannel = 2 };

class NotificationInstance : public sl::Behaviour {
 public:
  sl::TimePoint notificationTimeToSend{};
  int uniqueId = 0;
  sl::Vec3 timeInHoursAndMinutesAndSeconds;
  TimeToTriggerType timeToTriggerType = TimeToTriggerType::AdditiveTime;
  NotificationChannel_type notificationChannel_Type = NotificationChannel_type::DailyRewardChannel;
  bool doRepeat = false;
  std::string notificationTitle;
  std::string notificationSubtitleText;
  std::string _channelId;

  void onFirstFrame() override;

  // The channel id of a channel choice.
  static const char* channelIdOf(NotificationChannel_type type);
  // `now` plus x hours, y minutes and z seconds (fractions allowed).
  static sl::TimePoint additiveTime(sl::TimePoint now, sl::Vec3 hms);
  // The next local time of day x:y:z (whole numbers) from `now`: today when
  // that is not earlier than now, else on the following calendar day.
  static sl::TimePoint nextLocalTimeOfDay(sl::TimePoint now, sl::Vec3 hms);

  static void describe(sl::TypeBuilder<NotificationInstance>& t);
};
