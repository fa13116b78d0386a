/*
 * Stores pending notifications as rows of one SQLite table, reached through the profile's own
 * connection. The constructor creates the table and records whether that worked; the other methods
 * check that flag before touching the database. Writes go through exec(), which prepares, binds,
 * steps once and logs a failure, while find() and all() turn rows into records with readRow().
 * Statements live for one call, so nothing stays open on the shared connection between calls.
 */
#include "platform/notify/pending_store.h"

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/notify/time_text.h"
#include "platform/prefs/pref_store.h"

namespace sl {
namespace {

// The table's name is one of the preference store's companion tables.
constexpr const char* kColumns = "id, channel, title, body, due_ms, small_icon, large_icon, badge, reschedule";

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the string need not outlive the call.
// Passing the length keeps any zero bytes inside it.
void bindText(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// SQLite returns null for an SQL NULL, which becomes an empty string here. The byte count is asked
// for after the text, since fetching the text may convert the value and change its length.
std::string columnText(sqlite3_stmt* st, int i) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

// The column numbers follow the order in kColumns and start at 0, so a column added or moved there
// must be changed here too.
StoredNotification readRow(sqlite3_stmt* st) {
  StoredNotification s;
  Notification& n = s.notification;
  n.id = sqlite3_column_int(st, 0);
  n.group = columnText(st, 1);
  n.title = columnText(st, 2);
  n.body = columnText(st, 3);
  n.deliveryTime = fromUnixMillis(sqlite3_column_int64(st, 4));
  n.smallIcon = columnText(st, 5);
  n.largeIcon = columnText(st, 6);
  // The badge is the one column that may be NULL. NULL leaves badgeNumber unset, which stays
  // distinct from a stored 0.
  if (sqlite3_column_type(st, 7) != SQLITE_NULL) n.badgeNumber = sqlite3_column_int(st, 7);
  s.reschedule = sqlite3_column_int(st, 8) != 0;
  return s;
}

// A statement prepared for one use, finalised when the scope ends.
struct Statement {
  // Null after a failed prepare, so users test it before binding. Finalising null does nothing,
  // which lets the destructor run either way. Copying a Statement would finalise the same handle
  // twice.
  sqlite3_stmt* st = nullptr;
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
  }
  ~Statement() { sqlite3_finalize(st); }
};

}  // namespace

PendingNotificationStore::PendingNotificationStore(PrefStore& profile) : profile_(profile) {
  char* msg = nullptr;
  // IF NOT EXISTS makes this succeed without change on later constructions, which matters because
  // the scheduler builds a store for each operation. STRICT has SQLite refuse values that do not
  // fit a column's type.
  int rc = sqlite3_exec(profile_.connection(),
                        "CREATE TABLE IF NOT EXISTS pending_notifications ("
                        "id INTEGER PRIMARY KEY NOT NULL, channel TEXT NOT NULL, title TEXT NOT NULL, "
                        "body TEXT NOT NULL, due_ms INTEGER NOT NULL, small_icon TEXT NOT NULL, "
                        "large_icon TEXT NOT NULL, badge INTEGER, reschedule INTEGER NOT NULL) STRICT",
                        nullptr, nullptr, &msg);
  ready_ = rc == SQLITE_OK;
  if (!ready_) Log::error(std::string("notifications: cannot keep pending notifications: ") + (msg ? msg : ""));
  // SQLite allocated the message, so it must be released with its own function, which accepts
  // null.
  sqlite3_free(msg);
}

// Runs one statement that yields no rows, so SQLITE_DONE is the sole success code. An UPDATE or
// DELETE that matches nothing also ends that way: remove(7) returns true when there is no row 7.
// An empty bind function is skipped.
bool PendingNotificationStore::exec(const char* what, const char* sql,
                                    const std::function<void(sqlite3_stmt*)>& bind) {
  if (!ready_) return false;
  sqlite3* db = profile_.connection();
  Statement s(db, sql);
  int rc = s.st ? SQLITE_OK : sqlite3_errcode(db);
  if (s.st) {
    if (bind) bind(s.st);
    rc = sqlite3_step(s.st);
  }
  if (rc != SQLITE_DONE) {
    // The message belongs to the connection's latest call, so it is read before leaving the scope
    // finalises the statement.
    Log::error(std::string("notifications: ") + what + " failed: " + sqlite3_errmsg(db));
    return false;
  }
  return true;
}

bool PendingNotificationStore::put(const StoredNotification& s) {
  const Notification& n = s.notification;
  // The primary key on id is what makes REPLACE drop the earlier row. Parameters count from 1,
  // unlike the result columns in readRow(), so the badge is parameter 8 here and column 7 there.
  return exec("storing a pending notification",
              "INSERT OR REPLACE INTO pending_notifications "
              "(id, channel, title, body, due_ms, small_icon, large_icon, badge, reschedule) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
              [&](sqlite3_stmt* st) {
                sqlite3_bind_int(st, 1, n.id);
                bindText(st, 2, n.group);
                bindText(st, 3, n.title);
                bindText(st, 4, n.body);
                sqlite3_bind_int64(st, 5, unixMillis(n.deliveryTime));
                bindText(st, 6, n.smallIcon);
                bindText(st, 7, n.largeIcon);
                if (n.badgeNumber) sqlite3_bind_int(st, 8, *n.badgeNumber);
                else sqlite3_bind_null(st, 8);
                sqlite3_bind_int(st, 9, s.reschedule ? 1 : 0);
              });
}

bool PendingNotificationStore::setReschedule(int id, bool reschedule) {
  return exec("storing a reschedule flag", "UPDATE pending_notifications SET reschedule = ?2 WHERE id = ?1",
              [&](sqlite3_stmt* st) {
                sqlite3_bind_int(st, 1, id);
                sqlite3_bind_int(st, 2, reschedule ? 1 : 0);
              });
}

bool PendingNotificationStore::remove(int id) {
  return exec("removing a pending notification", "DELETE FROM pending_notifications WHERE id = ?1",
              [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 1, id); });
}

bool PendingNotificationStore::clear() {
  return exec("removing the pending notifications", "DELETE FROM pending_notifications", {});
}

std::optional<StoredNotification> PendingNotificationStore::find(int id) const {
  if (!ready_) return std::nullopt;
  Statement s(profile_.connection(), std::string("SELECT ") + kColumns + " FROM pending_notifications WHERE id = ?1");
  if (!s.st) return std::nullopt;
  sqlite3_bind_int(s.st, 1, id);
  if (sqlite3_step(s.st) != SQLITE_ROW) return std::nullopt;
  return readRow(s.st);
}

// Rows are copied into the vector before returning, so a caller may delete rows while looping over
// the result. An unready store or a failed prepare gives an empty vector, the same as an empty
// table.
std::vector<StoredNotification> PendingNotificationStore::all() const {
  std::vector<StoredNotification> out;
  if (!ready_) return out;
  Statement s(profile_.connection(),
              std::string("SELECT ") + kColumns + " FROM pending_notifications ORDER BY due_ms, id");
  if (!s.st) return out;
  while (sqlite3_step(s.st) == SQLITE_ROW) out.push_back(readRow(s.st));
  return out;
}

}  // namespace sl
