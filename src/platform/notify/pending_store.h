#pragma once
// The notifications a profile holds pending, in a table of the profile's own
// database beside its preferences, so they outlive the process. One row per
// notification id; storing under an id that is present replaces that row.
// Every value is bound as an SQL parameter.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify/notification.h"

struct sqlite3_stmt;

namespace sl {

class PrefStore;

class PendingNotificationStore {
 public:
  // Creates the table when the profile has none yet; ready() tells whether
  // that worked (a store that is not ready reads as empty and refuses writes).
  explicit PendingNotificationStore(PrefStore& profile);

  bool ready() const { return ready_; }
  bool put(const StoredNotification& n);
  bool setReschedule(int id, bool reschedule);
  bool remove(int id);
  bool clear();
  std::optional<StoredNotification> find(int id) const;
  // Every pending notification, earliest delivery first (then by id).
  std::vector<StoredNotification> all() const;

 private:
  bool exec(const char* what, const char* sql, const std::function<void(::sqlite3_stmt*)>& bind);
  PrefStore& profile_;
  bool ready_ = false;
};

}  // namespace sl
