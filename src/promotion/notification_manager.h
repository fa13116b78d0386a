#pragma once
// NotificationManager: kept across scene loads, one per run. Before the
// first frame (ahead of every behaviour that schedules through it) it
// registers the game's three notification channels with the scheduler on its
// object and cancels every notification left from earlier runs; then other
// code schedules notifications through SendNotification.
#include <optional>
#include <string>

#include "platform/core/claim.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/notify/notification_scheduler.h"

class NotificationManager : public sl::Behaviour {
 public:
  static inline sl::Claimed<NotificationManager> instance;
  static NotificationManager* Instance() { return instance.peek(); }

  sl::Ref<sl::NotificationScheduler> manager;

  static constexpr const char* ChannelId = "game_channel0";
  static constexpr const char* ReminderChannelId = "reminder_channel1";
  static constexpr const char* NewsChannelId = "news_channel2";

  std::string retentionIconName = "icon_0";
  std::string retentionLargeIconName = "icon_1";

  static inline std::string smallIconName = "icon_0";
  static inline std::string largeIconName = "icon_1";

  // Runs before the first-frame steps of the behaviours that schedule.
  static constexpr int kFirstFrameOrder = -100;

  void onCreate() override;
  void onFirstFrame() override;

  std::optional<sl::PendingNotification> SendNotification(const std::string& title, const std::string& body,
                                                          sl::TimePoint deliveryTime, int uniqueId,
                                                          std::optional<int> badgeNumber, bool reschedule,
                                                          const std::string& channelId, const std::string& smallIcon,
                                                          const std::string& largeIcon);
  void RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body, int unique_id);

  static void describe(sl::TypeBuilder<NotificationManager>& t);
};
