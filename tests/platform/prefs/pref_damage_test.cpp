// Files the store must refuse as they are, files it must still open, and
// reads that fail under an open store.
#include <fstream>
#include <vector>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

using sl::PrefStore;

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A store of `keys` values, closed (its log folded into the file).
void writeStore(const std::filesystem::path& dir, int keys) {
  std::string error;
  auto s = PrefStore::open(dir, error);
  ASSERT_TRUE(s) << error;
  for (int i = 0; i < keys; ++i) ASSERT_TRUE(s->setInt("key" + std::to_string(i), i));
  ASSERT_TRUE(s->setInt("Coins", 4321));
}

}  // namespace

using PrefDamageTest = ProfileDirTest;

TEST_F(PrefDamageTest, ADamagedPageIsRefusedAndTheFileLeftAsItIs) {
  writeStore(dir_, 2000);  // several pages of keys
  const auto file = dir_ / PrefStore::kFileName;
  std::string bytes = readAll(file);
  ASSERT_GT(bytes.size(), 4u * 4096u);
  // Scribble over the head of the fourth page (a b-tree page of the table or
  // its key index: its header and cell pointers).
  for (std::size_t i = 3 * 4096; i < 3 * 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

  std::string error;
  EXPECT_FALSE(PrefStore::open(dir_, error));
  EXPECT_NE(error.find("cannot use preference store " + file.string()), std::string::npos) << error;
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_NE(error.find("the file is left as it is"), std::string::npos) << error;
  EXPECT_EQ(readAll(file), bytes);
  EXPECT_FALSE(std::filesystem::exists(dir_ / (std::string(PrefStore::kFileName) + "-wal")));
}

TEST_F(PrefDamageTest, ADatabaseOfAnotherProgramIsRefusedBeforeAnythingIsWrittenToIt) {
  const auto file = dir_ / PrefStore::kFileName;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB);"
                               "INSERT INTO photos (data) VALUES (x'0102')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string before = readAll(file);
  std::string error;
  EXPECT_FALSE(PrefStore::open(dir_, error));
  EXPECT_NE(error.find("not a preference store (it holds table 'photos')"), std::string::npos) << error;
  // Still a rollback-journal database, byte for byte: not switched to the
  // write-ahead log, no table of ours added.
  EXPECT_EQ(readAll(file), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / (std::string(PrefStore::kFileName) + "-wal")));
}

TEST_F(PrefDamageTest, TheTablesOtherPlatformKindsKeepBesideThePreferencesAreTheStoresOwn) {
  {
    std::string error;
    auto store = PrefStore::open(dir_, error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->setInt("Coins", 5));
    for (const char* table : PrefStore::kCompanionTables)
      ASSERT_EQ(sqlite3_exec(store->connection(), (std::string("CREATE TABLE ") + table + " (id INTEGER PRIMARY KEY)").c_str(),
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
  }
  std::string error;
  auto again = PrefStore::open(dir_, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->getInt("Coins"), 5);
}

TEST_F(PrefDamageTest, AProfileWrittenByAnEarlierBuildStillOpens) {
  // The file as earlier builds left it: the one table, in the write-ahead
  // log, with its values; opening checks it and changes nothing in it.
  const auto file = dir_ / PrefStore::kFileName;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;"
                               "INSERT INTO prefs VALUES ('Coins', 2500), ('UnlockLevelWRTEnv0', 3), ('CurrentVolume', 0.5)",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  std::string error;
  auto s = PrefStore::open(dir_, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->getInt("Coins"), 2500);
  EXPECT_EQ(s->getInt("UnlockLevelWRTEnv0"), 3);
  EXPECT_FLOAT_EQ(s->getFloat("CurrentVolume"), 0.5f);
}

TEST_F(PrefDamageTest, AReadErrorIsLoggedOncePerKeyNotAtEveryRead) {
  // A store too large for the connection's page cache, cut short under it
  // while it is open: reads of the pages that are gone fail.
  {
    std::string error;
    auto s = PrefStore::open(dir_, error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->transaction([&] {
      for (int i = 0; i < 60000; ++i)
        if (!s->setString("key" + std::to_string(i), "a value long enough to fill pages quickly")) return false;
      return true;
    }));
  }
  std::string error;
  auto s = PrefStore::open(dir_, error);
  ASSERT_TRUE(s) << error;
  std::filesystem::resize_file(dir_ / PrefStore::kFileName, 8 * 4096);
  sl::Log::clear();
  std::vector<std::string> failing;
  for (int i = 0; i < 60000 && failing.size() < 2; i += 997) {
    const std::string key = "key" + std::to_string(i);
    const std::size_t before = sl::Log::total();
    if (s->getString(key, "absent") == "absent" && sl::Log::total() > before) failing.push_back(key);
  }
  ASSERT_EQ(failing.size(), 2u) << "no read failed";
  sl::Log::clear();
  for (int frame = 0; frame < 100; ++frame)
    for (const auto& key : failing) EXPECT_EQ(s->getInt(key, -7), -7);
  EXPECT_EQ(sl::Log::count("preference store: reading"), 0u) << "both keys were told already";
}
