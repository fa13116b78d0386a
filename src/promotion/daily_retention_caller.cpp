/*
 * Only the instance that wins the claim is kept across scene loads and schedules reminders. A
 * missing notification manager or scheduler ends in a log line, and the game goes on.
 */
#include "promotion/daily_retention_caller.h"

#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "promotion/notification_manager.h"

void DailyRetentionCaller::onCreate() {
  if (!instance.claim(this)) return;
  sl::engine().keepAcrossLoads(&object());
}

void DailyRetentionCaller::onFirstFrame() {
  if (instance.peek() != this) return;
  try {
    NotificationManager* m = NotificationManager::Instance();
    if (!m) throw std::runtime_error("no NotificationManager is registered");
    sl::NotificationScheduler* scheduler = m->manager.get();
    if (!scheduler) throw std::runtime_error("the NotificationManager has no notification scheduler");
    // A scheduler that has not been set up gets no reminders, without an error.
    if (!scheduler->initialized()) return;
    // The text comes from number and ending, not from the delay: 82800 s is 23 hours but reads "1
    // day".
    for (const Reminder& r : kReminders)
      m->RetentionReminderTest(r.delaySeconds, r.title,
                               "You've been away for " + std::to_string(r.number) + r.ending, r.id);
  } catch (const std::exception& e) {
    sl::Log::error(e.what());
  }
}
