#pragma once
// NotificationScheduler: the local-notification scheduler, a component a
// scene object carries. A game initialises it with its channels, creates
// notification records, schedules them under explicit ids (scheduling again
// under an id replaces the pending one) and cancels them. Pending
// notifications are kept in the profile's database; each frame the due ones
// go to the desktop notification service, and every pending one is also
// handed to the user's service manager (when one answers) so that it is
// shown while the game is closed.
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/notify/notification.h"

namespace sl {

class NotificationScheduler;

// What scheduling returns: the pending notification, whose reschedule flag
// may still be set (it is stored at once).
class PendingNotification {
 public:
  PendingNotification(NotificationScheduler& scheduler, StoredNotification stored);
  const Notification& notification() const { return stored_.notification; }
  int id() const { return stored_.notification.id; }
  bool reschedule() const { return stored_.reschedule; }
  void setReschedule(bool on);

 private:
  Ref<NotificationScheduler> scheduler_;
  StoredNotification stored_;
};

class NotificationScheduler : public Behaviour {
 public:
  // How long a notification the desktop service refused waits before the
  // next try, in seconds of UTC time.
  float retryDelay = 60;

  // Registers the channels (replacing earlier ones). Notifications left
  // pending with the reschedule flag are handed to the service manager
  // again. False when the profile cannot keep pending notifications.
  bool initialize(const std::vector<NotificationChannel>& channels);
  bool initialized() const { return initialized_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const NotificationChannel* channel(const std::string& id) const;

  // Closes every notification of this run still on screen.
  void cancelAllDisplayed();
  // Forgets every pending notification and stops its service-manager timer.
  void cancelAllPending();

  // A new record (id 0, due now), or nothing before initialisation.
  std::optional<Notification> createNotification() const;
  // Stores the notification under its id, replacing a pending one of that id,
  // and hands it to the service manager. Nothing (with a log line) before
  // initialisation, for a channel that was not registered, or when the
  // profile did not take it.
  std::optional<PendingNotification> schedule(const Notification& n);
  bool setReschedule(int id, bool on);
  std::vector<StoredNotification> pending() const;

  // Shows the notifications that are due.
  void deliverDue();

  void onFrame() override { deliverDue(); }
  static void describe(TypeBuilder<NotificationScheduler>& t);

 private:
  void handOff(const Notification& n);
  bool initialized_ = false;
  std::vector<NotificationChannel> channels_;
  // The earliest delivery time pending, read again after every change.
  std::optional<TimePoint> nextDue_;
  bool nextDueKnown_ = false;
};

void registerNotifyTypes();

}  // namespace sl
