#include "platform/prefs/pref_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace sl {
namespace {

// How long opening waits for a store that another process holds.
constexpr int kOpenWaitMs = 300;

std::string sqliteError(sqlite3* db, int rc) {
  std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return s;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

// Flushes a file or folder to the disk.
bool syncPath(const std::filesystem::path& p, int flags, std::string& error) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    error = "cannot write " + p.string() + " to the disk: " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  return true;
}

// Makes a new profile's store file: an empty store in write-ahead-log mode,
// written whole under a temporary name, flushed, then linked into place, so
// the file is either there and whole or not there at all. This costs two
// flushes to the disk where letting SQLite create the file and switch it to
// the log takes eight (its rollback journal guards every step of a file that
// holds nothing yet). False with `error` set when the file could not be made
// this way; `file` is then left as it was (another process may have made it
// meanwhile, which is not an error).
bool createStoreFile(const std::filesystem::path& file, std::string& error) {
  const std::filesystem::path temp = file.string() + ".new-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK;
  // Nothing to guard while the file is private to this call: it is flushed
  // once, below, before it gets its name.
  ok = ok && exec(db, "PRAGMA locking_mode=EXCLUSIVE", error) && exec(db, "PRAGMA journal_mode=OFF", error) &&
       exec(db, "PRAGMA synchronous=OFF", error) && exec(db, kCreateTable, error) &&
       exec(db, "PRAGMA journal_mode=WAL", error);
  if (!ok && error.empty()) error = sqliteError(db, sqlite3_errcode(db));
  sqlite3_close_v2(db);
  ok = ok && syncPath(temp, O_RDONLY, error);
  if (ok && ::link(temp.c_str(), file.c_str()) != 0) {
    if (errno != EEXIST) error = "cannot name " + file.string() + ": " + std::strerror(errno);
    ok = false;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(temp.string() + suffix, ec);
  return ok && syncPath(file.parent_path(), O_RDONLY | O_DIRECTORY, error);
}

// Resets a cached statement when the scope ends, whatever happened.
struct StatementScope {
  sqlite3_stmt* s;
  ~StatementScope() {
    if (s) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
};

}  // namespace

std::filesystem::path PrefStore::defaultProfileDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "stuntline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "stuntline";
  return std::filesystem::current_path() / "stuntline-profile";
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& profileDir, std::string& error) {
  error.clear();
  std::error_code ec;
  std::filesystem::create_directories(profileDir, ec);
  if (ec) {
    error = "cannot create profile directory " + profileDir.string() + ": " + ec.message();
    return nullptr;
  }
  if (!std::filesystem::is_directory(profileDir, ec)) {
    error = "profile path " + profileDir.string() + " is not a directory";
    return nullptr;
  }
  std::unique_ptr<PrefStore> s(new PrefStore());
  s->file_ = profileDir / kFileName;
  // A profile that was never played: its file is made whole first. Left to
  // the open below when anything of an earlier store is there (a log or a
  // journal, which SQLite must see), or when this way fails.
  if (!std::filesystem::exists(s->file_, ec) && !ec &&
      !std::filesystem::exists(s->file_.string() + "-wal", ec) &&
      !std::filesystem::exists(s->file_.string() + "-journal", ec)) {
    std::string why;
    if (!createStoreFile(s->file_, why) && !why.empty()) Log::info("preference store: new file: " + why);
  }
  int rc = sqlite3_open_v2(s->file_.c_str(), &s->db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    error = "cannot open preference store " + s->file_.string() + ": " + sqliteError(s->db_, rc);
    return nullptr;
  }
  sqlite3_busy_timeout(s->db_, kOpenWaitMs);
  std::string why;
  if (!s->prepare(why)) {
    if (sqlite3_errcode(s->db_) == SQLITE_BUSY || sqlite3_errcode(s->db_) == SQLITE_LOCKED)
      error = "profile " + profileDir.string() + " is in use by another running game (" + why + ")";
    else
      error = "cannot use preference store " + s->file_.string() + ": " + why + "; the file is left as it is";
    return nullptr;
  }
  return s;
}

std::unique_ptr<PrefStore> PrefStore::openInMemory() {
  std::unique_ptr<PrefStore> s(new PrefStore());
  int rc = sqlite3_open_v2(":memory:", &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string why;
  if (rc != SQLITE_OK || !s->prepare(why)) {
    // Only running out of memory gets here.
    Log::error("cannot create a preference store in memory: " + why);
    std::abort();
  }
  return s;
}

bool PrefStore::prepare(std::string& error) {
  if (!file_.empty()) {
    // One process owns a profile at a time: the connection takes the file's
    // lock now and keeps it until it closes (the kernel drops it when the
    // process dies). Reads then need no file locking of their own, and two
    // copies of the game cannot interleave their read-modify-writes.
    if (!exec(db_, "PRAGMA locking_mode=EXCLUSIVE", error)) return false;
    // Take the lock and look at the file before anything is written to it:
    // a file that is damaged or is some other program's database is refused
    // as it is (switching it to the write-ahead log would already change it).
    if (!exec(db_, "BEGIN EXCLUSIVE", error)) return false;
    const bool usable = checkFile(error);
    std::string ignored;
    exec(db_, usable ? "COMMIT" : "ROLLBACK", ignored);
    if (!usable) return false;
    // Write-ahead log with NORMAL sync: a committed write is in the log file
    // when the call returns, which survives a killed process.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
      error = sqliteError(db_, rc);
      return false;
    }
    rc = sqlite3_step(st);
    std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    if (rc != SQLITE_ROW) error = sqliteError(db_, rc);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return false;
    if (mode != "wal") {
      error = "write-ahead log not available (journal mode " + mode + ")";
      return false;
    }
    if (!exec(db_, "PRAGMA synchronous=NORMAL", error)) return false;
  }
  if (!exec(db_, kCreateTable, error)) return false;
  int rc = sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                              &select_, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) {
    error = sqliteError(db_, rc);
    return false;
  }
  return true;
}

bool PrefStore::checkFile(std::string& error) {
  // Only the store's own table (and the index of its key) may be in the file.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    error = sqliteError(db_, rc);
    return false;
  }
  std::string foreign;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    bool ours = (type == "table" && name == "prefs") || (type == "index" && name == "sqlite_autoindex_prefs_1");
    for (const char* companion : kCompanionTables) ours = ours || (type == "table" && name == companion);
    if (!ours && foreign.empty()) foreign = type + " '" + name + "'";
  }
  if (rc != SQLITE_DONE) error = sqliteError(db_, rc);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  if (!foreign.empty()) {
    error = "it is not a preference store (it holds " + foreign + ")";
    return false;
  }
  // A quick check of every page: a damaged file would otherwise open and
  // read as defaults, and the next writes would build on that.
  std::string verdict;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    error = sqliteError(db_, rc);
    return false;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (!verdict.empty()) continue;  // the first finding says enough
    const auto* t = sqlite3_column_text(st, 0);
    verdict = t ? reinterpret_cast<const char*>(t) : "";
  }
  if (rc != SQLITE_DONE) verdict = sqliteError(db_, rc);
  sqlite3_finalize(st);
  if (verdict != "ok") {
    error = "the file is damaged (" + verdict + ")";
    return false;
  }
  return true;
}

PrefStore::~PrefStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  if (db_) sqlite3_close_v2(db_);
}

sqlite3_stmt* PrefStore::lookup(std::string_view key) const {
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return select_;
  // A failing read is told once per key: callers read some keys every frame.
  if (rc != SQLITE_DONE && readErrorsLogged_.emplace(key).second)
    Log::error("preference store: reading \"" + std::string(key) + "\" failed: " + sqliteError(db_, rc));
  return nullptr;
}

std::optional<PrefValue> PrefStore::get(std::string_view key) const {
  StatementScope scope{select_};
  sqlite3_stmt* s = lookup(key);
  if (!s) return std::nullopt;
  switch (sqlite3_column_type(s, 0)) {
    case SQLITE_INTEGER: return PrefValue(static_cast<long long>(sqlite3_column_int64(s, 0)));
    case SQLITE_FLOAT: return PrefValue(sqlite3_column_double(s, 0));
    case SQLITE_TEXT: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      return PrefValue(std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))));
    }
    default: return std::nullopt;
  }
}

int PrefStore::getInt(std::string_view key, int def) const {
  StatementScope scope{select_};
  sqlite3_stmt* s = lookup(key);
  if (!s || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return def;
  return static_cast<int>(sqlite3_column_int64(s, 0));
}

float PrefStore::getFloat(std::string_view key, float def) const {
  StatementScope scope{select_};
  sqlite3_stmt* s = lookup(key);
  if (!s || sqlite3_column_type(s, 0) != SQLITE_FLOAT) return def;
  return static_cast<float>(sqlite3_column_double(s, 0));
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  auto v = get(key);
  if (v)
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::string(def);
}

bool PrefStore::has(std::string_view key) const {
  StatementScope scope{select_};
  return lookup(key) != nullptr;
}

bool PrefStore::write(std::string_view key, const PrefValue& v) {
  // Once a write of a transaction failed, SQLite may have rolled it back:
  // the later writes of it must not land on their own.
  if (txnDepth_ > 0 && txnFailed_) return false;
  StatementScope scope{upsert_};
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<long long>(&v)) sqlite3_bind_int64(upsert_, 2, *i);
  else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(upsert_, 2, *d);
  else {
    const auto& s = std::get<std::string>(v);
    sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) {
    const std::string why = "writing \"" + std::string(key) + "\" failed: " + sqliteError(db_, rc);
    Log::error("preference store: " + why);
    if (txnDepth_ > 0) {
      txnFailed_ = true;
      txnWhy_ = why;
    } else {
      writeFailed(why);
    }
    return false;
  }
  return true;
}

void PrefStore::writeFailed(const std::string& why) {
  ++failedWrites_;
  if (onWriteFailure_) onWriteFailure_(why);
}

bool PrefStore::transaction(const std::function<bool()>& changes) {
  if (txnDepth_ > 0) {
    // Part of the outer transaction: giving up here gives up the whole.
    const bool keep = changes();
    if (!keep) txnGivenUp_ = true;
    return keep && !txnFailed_;
  }
  std::string error;
  if (!exec(db_, "BEGIN IMMEDIATE", error)) {
    Log::error("preference store: starting a transaction failed: " + error);
    writeFailed("starting a transaction failed: " + error);
    return false;
  }
  txnDepth_ = 1;
  txnFailed_ = txnGivenUp_ = false;
  txnWhy_.clear();
  auto rollback = [this] {
    std::string ignored;
    // SQLite may have rolled back already after a full disk or an I/O error.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", ignored);
  };
  bool keep = false;
  try {
    keep = changes();
  } catch (...) {
    txnDepth_ = 0;
    rollback();
    throw;
  }
  txnDepth_ = 0;
  if (!keep || txnGivenUp_ || txnFailed_) {
    rollback();
    if (txnFailed_) writeFailed(txnWhy_);
    return false;
  }
  if (!exec(db_, "COMMIT", error)) {
    Log::error("preference store: storing changes together failed: " + error);
    rollback();
    writeFailed("storing changes together failed: " + error);
    return false;
  }
  return true;
}

bool PrefStore::setInt(std::string_view key, int value) { return write(key, PrefValue(static_cast<long long>(value))); }
bool PrefStore::setFloat(std::string_view key, float value) { return write(key, PrefValue(static_cast<double>(value))); }
bool PrefStore::setString(std::string_view key, std::string_view value) {
  return write(key, PrefValue(std::string(value)));
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::all() const {
  std::vector<std::pair<std::string, PrefValue>> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
    Log::error("preference store: listing failed: " + sqliteError(db_, SQLITE_ERROR));
    return out;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: out.emplace_back(key, static_cast<long long>(sqlite3_column_int64(st, 1))); break;
      case SQLITE_FLOAT: out.emplace_back(key, sqlite3_column_double(st, 1)); break;
      default:
        out.emplace_back(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                          static_cast<std::size_t>(sqlite3_column_bytes(st, 1))));
    }
  }
  sqlite3_finalize(st);
  return out;
}

std::string PrefStore::integrityCheck() const {
  std::string result;
  char* msg = nullptr;
  int rc = sqlite3_exec(
      db_, "PRAGMA integrity_check",
      [](void* out, int, char** v, char**) {
        auto& r = *static_cast<std::string*>(out);
        if (!r.empty()) r += "; ";
        r += v[0] ? v[0] : "";
        return 0;
      },
      &result, &msg);
  if (rc != SQLITE_OK) result = std::string("check failed: ") + (msg ? msg : sqlite3_errstr(rc));
  sqlite3_free(msg);
  return result;
}

// ---- the process's store ---------------------------------------------------

namespace {
std::unique_ptr<PrefStore>& processStore() {
  static std::unique_ptr<PrefStore> s;
  return s;
}
std::size_t gProcessFailedWrites = 0;

void adopt(std::unique_ptr<PrefStore> store) {
  if (store)
    store->setWriteFailureHandler([](const std::string&) { ++gProcessFailedWrites; });
  processStore() = std::move(store);
}
}  // namespace

void Prefs::use(std::unique_ptr<PrefStore> store) { adopt(std::move(store)); }
void Prefs::useInMemory() { adopt(PrefStore::openInMemory()); }
bool Prefs::hasStore() { return processStore() != nullptr; }

PrefStore& Prefs::store() {
  auto& s = processStore();
  // Tests that never open a profile get a store in memory; the executable
  // always opens one before any game code runs.
  if (!s) adopt(PrefStore::openInMemory());
  return *s;
}

std::size_t Prefs::failedWrites() { return gProcessFailedWrites; }

}  // namespace sl
