#pragma once
// The preference store: a persistent map from a case-sensitive text key to an
// integer, a real number or (for the platform's own use) a text, kept in one
// SQLite file per profile directory.
//
// Every write is its own transaction and is on disk (in the write-ahead log)
// when the call returns, so a killed process loses nothing that was written.
// One open store owns its profile: a second open of the same profile, from
// this or another process, fails with an error saying the profile is in use.
// Opening checks the file first (that it is a store, that its tables are the
// store's, that its pages are whole) and refuses it untouched otherwise.
// Keys are always bound as SQL parameters.
//
// Changes that belong together go through transaction(): every write inside
// it is stored, or none is.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

// A stored value: integer, real or text.
using PrefValue = std::variant<long long, double, std::string>;

class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // Tables other platform kinds keep in the profile's file beside the
  // preferences (see connection()); a file holding any other table is not
  // taken for a preference store.
  static constexpr const char* kCompanionTables[] = {
      "pending_notifications",  // notify: notifications waiting for their time
  };

  // Opens (creating when needed) the store of a profile directory. On failure
  // returns nullptr and puts a readable reason into `error`; an existing file
  // is never deleted or rewritten then.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& profileDir, std::string& error);
  // A store that lives in memory only (tests, and the fallback when no
  // profile could be opened).
  static std::unique_ptr<PrefStore> openInMemory();
  // $XDG_DATA_HOME/stuntline, else ~/.local/share/stuntline.
  static std::filesystem::path defaultProfileDir();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Reads return `def` when the key is absent or holds another kind of value.
  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  std::optional<PrefValue> get(std::string_view key) const;
  bool has(std::string_view key) const;

  // Writes return false (and log why) when the value could not be stored;
  // the earlier value stays then.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  // Runs `changes` as one transaction: when it returns true and every write
  // in it succeeded, all of them are stored together; otherwise none is and
  // the store holds what it held before. Reads inside see the writes made so
  // far. A transaction inside another one is part of the outer one. Returns
  // whether the changes were stored.
  bool transaction(const std::function<bool()>& changes);
  bool inTransaction() const { return txnDepth_ > 0; }

  // Writes (single or whole transactions) that could not be stored since the
  // store was opened, and the handler told of each, with the reason. The
  // handler runs on the thread that wrote.
  std::size_t failedWrites() const { return failedWrites_; }
  void setWriteFailureHandler(std::function<void(const std::string& why)> handler) {
    onWriteFailure_ = std::move(handler);
  }

  // Every key and value, sorted by key.
  std::vector<std::pair<std::string, PrefValue>> all() const;

  // SQLite's integrity check of the file: "ok" when it is whole.
  std::string integrityCheck() const;

  // The database file ("" for a store in memory).
  const std::filesystem::path& file() const { return file_; }
  // The profile's database connection, for platform kinds that keep tables
  // of their own beside the preferences (the same file, under the same lock).
  sqlite3* connection() const { return db_; }

 private:
  PrefStore() = default;
  bool prepare(std::string& error);
  bool checkFile(std::string& error);
  bool write(std::string_view key, const PrefValue& v);
  void writeFailed(const std::string& why);
  sqlite3_stmt* lookup(std::string_view key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path file_;
  int txnDepth_ = 0;
  bool txnFailed_ = false;    // a write inside failed
  bool txnGivenUp_ = false;   // a nested part gave its changes up
  std::string txnWhy_;
  std::size_t failedWrites_ = 0;
  std::function<void(const std::string&)> onWriteFailure_;
  // Keys whose read failed: each is logged once, not at every read.
  mutable std::set<std::string, std::less<>> readErrorsLogged_;
};

// The process's store, used by the game's class-wide accessors. main opens the
// profile's store and hands it over before any game code runs; tests that do
// not set one get a store in memory.
class Prefs {
 public:
  static void use(std::unique_ptr<PrefStore> store);
  // Replaces the store with a fresh one in memory (tests).
  static void useInMemory();
  static PrefStore& store();
  static bool hasStore();

  static int getInt(std::string_view key, int def = 0) { return store().getInt(key, def); }
  static float getFloat(std::string_view key, float def = 0.0f) { return store().getFloat(key, def); }
  static std::string getString(std::string_view key, std::string_view def = {}) {
    return store().getString(key, def);
  }
  static bool has(std::string_view key) { return store().has(key); }
  static bool setInt(std::string_view key, int v) { return store().setInt(key, v); }
  static bool setFloat(std::string_view key, float v) { return store().setFloat(key, v); }
  static bool setString(std::string_view key, std::string_view v) { return store().setString(key, v); }
  static bool transaction(const std::function<bool()>& changes) { return store().transaction(changes); }

  // Writes (single or whole transactions) that failed in any store of the
  // process since start.
  static std::size_t failedWrites();
};

}  // namespace sl
