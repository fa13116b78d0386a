/*
 * Owns the route from game code to the notification scheduler. onCreate finds the scheduler and
 * claims the single instance, and onFirstFrame sets up the channels and clears old notifications.
 * After that SendNotification builds and schedules one notification per call. Without a scheduler,
 * setup does nothing and sending returns an empty result.
 */
#include "promotion/notification_manager.h"

#include "promotion/platform_port.h"

namespace {

sl::NotificationChannel channel(const char* id, const char* name, const char* description) {
  sl::NotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = description;
  c.showsBadge = true;
  c.lights = false;
  c.vibrates = true;
  c.vibrationPattern = {0, 400, 200, 400};
  c.importance = sl::NotificationImportance::Default;
  c.style = sl::NotificationStyle::PopUp;
  c.lockScreenPrivacy = sl::LockScreenPrivacy::Public;
  return c;
}

}  // namespace

void NotificationManager::onCreate() {
  // A scheduler already assigned to the field wins; the one on this object is only the fallback.
  if (!manager) manager.reset(object().getComponent<sl::NotificationScheduler>());
  // A second manager stops here, so its object is not kept across loads.
  if (!instance.claim(this)) return;
  sl::engine().keepAcrossLoads(&object());
}

void NotificationManager::onFirstFrame() {
  // A duplicate must not go on, or it would cancel what was scheduled through the claimed manager.
  if (instance.peek() != this) return;
  sl::NotificationScheduler* scheduler = manager.get();
  if (!scheduler) return;
  scheduler->initialize({channel(ChannelId, "Game Alerts", "Game notifications"),
                         channel(NewsChannelId, "News", "News and Events"),
                         channel(ReminderChannelId, "Reminders", "Reminder notifications")});
  scheduler->cancelAllDisplayed();
  scheduler->cancelAllPending();
}

std::optional<sl::PendingNotification> NotificationManager::SendNotification(
    const std::string& title, const std::string& body, sl::TimePoint deliveryTime, int uniqueId,
    std::optional<int> badgeNumber, bool reschedule, const std::string& channelId, const std::string& smallIcon,
    const std::string& largeIcon) {
  sl::NotificationScheduler* scheduler = manager.get();
  if (!scheduler) return std::nullopt;
  std::optional<sl::Notification> n = scheduler->createNotification();
  if (!n) return std::nullopt;
  n->title = title;
  n->body = body;
  // An empty channel id falls back to the general game channel.
  n->group = channelId.empty() ? ChannelId : channelId;
  n->deliveryTime = deliveryTime;
  n->smallIcon = smallIcon;
  n->largeIcon = largeIcon;
  n->id = uniqueId;
  // Without a number the badge keeps whatever createNotification gave it.
  if (badgeNumber) n->badgeNumber = *badgeNumber;
  std::optional<sl::PendingNotification> pending = scheduler->schedule(*n);
  // Repeating is set on the pending notification, so it can only follow a successful schedule
  // call.
  if (pending) pending->setReschedule(reschedule);
  return pending;
}

void NotificationManager::RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body,
                                                int unique_id) {
  const sl::TimePoint due = promotion::platform().utcNow() + std::chrono::seconds(seconds);
  SendNotification(_title, _body, due, unique_id, std::nullopt, false, ReminderChannelId, retentionIconName,
                   retentionLargeIconName);
}

void NotificationManager::describe(sl::TypeBuilder<NotificationManager>& t) {
  t.field("manager", &NotificationManager::manager)
      .field("retentionIconName", &NotificationManager::retentionIconName)
      .field("retentionLargeIconName", &NotificationManager::retentionLargeIconName);
  // The negative order puts the cancelling in onFirstFrame ahead of behaviours that schedule in
  // theirs.
  t.firstFrameOrder(kFirstFrameOrder);
}
