/*
 * Keeps local notifications in the profile's pending table and gets them shown either by the
 * running game or by a service-manager timer. Scheduling checks the channel, writes the row, then
 * queues a timer; the per-frame pass shows due rows through the desktop service, deletes them and
 * stops their timers. A cached earliest due time lets frames before it skip the database, so code
 * here that adds or clears rows must reset nextDueKnown_. Until initialize() has succeeded,
 * scheduling and delivery return early.
 */
#include "platform/notify/notification_scheduler.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/notify/notification_delivery.h"
#include "platform/notify/pending_store.h"
#include "platform/prefs/pref_store.h"

namespace sl {
namespace {

PendingNotificationStore pendingStore() { return PendingNotificationStore(Prefs::store()); }

// Service-manager failures happen on its worker; they are logged here.
void logHandoffFailures() {
  // Taking the failures empties the manager's list, so a failure is logged once although this runs
  // on each frame.
  if (UserServiceManager* m = NotificationDelivery::handoffs())
    for (const std::string& line : m->takeFailures()) Log::error("notifications: " + line);
}

}  // namespace

PendingNotification::PendingNotification(NotificationScheduler& scheduler, StoredNotification stored)
    : scheduler_(&scheduler), stored_(std::move(stored)) {}

void PendingNotification::setReschedule(bool on) {
  if (stored_.reschedule == on) return;
  stored_.reschedule = on;
  if (NotificationScheduler* s = scheduler_.get()) s->setReschedule(stored_.notification.id, on);
}

bool NotificationScheduler::initialize(const std::vector<NotificationChannel>& channels) {
  PendingNotificationStore store = pendingStore();
  if (!store.ready()) {
    initialized_ = false;
    return false;
  }
  channels_ = channels;
  initialized_ = true;
  // The table may hold rows from an earlier run, so the next deliverDue() has to read it.
  nextDueKnown_ = false;
  const TimePoint now = App::utcNow();
  // Rows already due get no timer, because the next deliverDue() shows them itself. channels_ must
  // be set before this loop, since handOff() looks up the urgency there.
  for (const StoredNotification& s : store.all())
    if (s.reschedule && s.notification.deliveryTime > now) handOff(s.notification);
  return true;
}

// The pointer leads into channels_, so it must not be kept across an initialize() call, which
// replaces that vector.
const NotificationChannel* NotificationScheduler::channel(const std::string& id) const {
  for (const auto& c : channels_)
    if (c.id == id) return &c;
  return nullptr;
}

void NotificationScheduler::cancelAllDisplayed() { NotificationDelivery::desktop().closeAll(); }

void NotificationScheduler::cancelAllPending() {
  pendingStore().clear();
  nextDueKnown_ = false;
  // The pattern also reaches units whose records an earlier run lost.
  if (UserServiceManager* m = NotificationDelivery::handoffs()) m->stop({NotificationDelivery::unitPattern()});
}

std::optional<Notification> NotificationScheduler::createNotification() const {
  if (!initialized_) return std::nullopt;
  Notification n;
  n.deliveryTime = App::utcNow();
  return n;
}

std::optional<PendingNotification> NotificationScheduler::schedule(const Notification& n) {
  if (!initialized_) {
    Log::error("notifications: notification " + std::to_string(n.id) + " not scheduled: the scheduler is not initialised");
    return std::nullopt;
  }
  if (!channel(n.group)) {
    Log::error("notifications: notification " + std::to_string(n.id) + " not scheduled: no channel \"" + n.group + "\"");
    return std::nullopt;
  }
  // The flag starts as false and the whole row is replaced, so scheduling again under an id also
  // clears a reschedule flag set earlier.
  const StoredNotification stored{n, false};
  // The row is written before the timer is queued, so a refused write leaves no new timer behind.
  if (!pendingStore().put(stored)) return std::nullopt;
  nextDueKnown_ = false;
  handOff(n);
  return PendingNotification(*this, stored);
}

bool NotificationScheduler::setReschedule(int id, bool on) { return pendingStore().setReschedule(id, on); }

std::vector<StoredNotification> NotificationScheduler::pending() const { return pendingStore().all(); }

void NotificationScheduler::handOff(const Notification& n) {
  UserServiceManager* m = NotificationDelivery::handoffs();
  if (!m) return;
  // During initialize() a stored row may name a channel that is no longer registered; urgencyOf()
  // then receives a null pointer.
  m->start(NotificationDelivery::handoffFor(n, NotificationDelivery::urgencyOf(channel(n.group))));
}

void NotificationScheduler::deliverDue() {
  logHandoffFailures();
  if (!initialized_) return;
  const TimePoint now = App::utcNow();
  // A known but empty nextDue_ means nothing is pending. With nextDue_ at 12:00:00, a frame at
  // 11:59:59 returns here and one at 12:00:00 goes on.
  if (nextDueKnown_ && (!nextDue_ || *nextDue_ > now)) return;
  PendingNotificationStore store = pendingStore();
  // The minimum is rebuilt from nothing, over the rows still in the future and the retry times.
  nextDue_.reset();
  std::vector<std::string> delivered;
  for (const StoredNotification& s : store.all()) {
    const Notification& n = s.notification;
    if (n.deliveryTime > now) {
      if (!nextDue_ || n.deliveryTime < *nextDue_) nextDue_ = n.deliveryTime;
      continue;
    }
    DesktopNotice notice;
    notice.id = n.id;
    notice.title = n.title;
    notice.body = n.body;
    notice.iconPath = NotificationDelivery::iconPath(n.smallIcon);
    notice.imagePath = NotificationDelivery::iconPath(n.largeIcon);
    notice.urgency = NotificationDelivery::urgencyOf(channel(n.group));
    std::string error;
    if (NotificationDelivery::desktop().show(notice, error)) {
      Log::info("notifications: notification " + std::to_string(n.id) + " shown");
      // The row goes only after show() succeeded, so a refused notification stays pending.
      // Deleting inside the loop is fine because all() has already copied the rows out.
      store.remove(n.id);
      delivered.push_back(NotificationDelivery::unitName(n.id));
    } else {
      // Kept pending; tried again after a while rather than every frame.
      Log::error("notifications: notification " + std::to_string(n.id) + " not shown: " + error);
      // With retryDelay 60 the next try is a minute from now. If another row falls due in 10
      // seconds, nextDue_ keeps that earlier time, and the refused row is tried again in that same
      // pass.
      const TimePoint retry =
          now + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(retryDelay));
      if (!nextDue_ || retry < *nextDue_) nextDue_ = retry;
    }
  }
  nextDueKnown_ = true;
  // The game showed these itself; their timers have nothing left to do.
  if (UserServiceManager* m = NotificationDelivery::handoffs()) m->stop(delivered);
}

void NotificationScheduler::describe(TypeBuilder<NotificationScheduler>& t) {
  t.field("retryDelay", &NotificationScheduler::retryDelay);
}

void registerNotifyTypes() { TypeRegistry::global().add<NotificationScheduler>("NotificationScheduler"); }

}  // namespace sl
