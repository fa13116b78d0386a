/*
 * Exercises PrefStore on real files in the fixture's directory, and the process-wide Prefs in
 * memory. Most tests open a store, write to it or prepare a file in its place, and then look at
 * what a later open returns or what is left on disk. Together they pin down that values keep their
 * kind, keys are compared as exact bytes, foreign files stay untouched, and a second process is
 * turned away while the profile is open.
 */
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

using sl::PrefStore;

namespace {

// Uses EXPECT because the fatal ASSERT forms need a function returning void. A failed open
// therefore still returns a null pointer, which callers check before use.
std::unique_ptr<PrefStore> openOrFail(const std::filesystem::path& dir) {
  std::string error;
  auto s = PrefStore::open(dir, error);
  EXPECT_TRUE(s) << error;
  return s;
}

}  // namespace

using PrefStoreTest = ProfileDirTest;

TEST_F(PrefStoreTest, ValuesSurviveReopenAndKeepTheirKind) {
  {
    // The scope destroys this store before the next open, so the values checked below come from
    // the file and not from a live object.
    auto s = openOrFail(dir_);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt("Coins", 7), 7);  // absent: the default
    EXPECT_TRUE(s->setInt("Coins", -250));
    EXPECT_EQ(s->getInt("Coins"), -250);  // read after write
    EXPECT_TRUE(s->setFloat("CurrentVolume", 0.25f));
    EXPECT_TRUE(s->setString("platform.note", "a'b\"; DROP TABLE prefs; --"));
    EXPECT_TRUE(s->setInt("coins", 3));   // another key: keys are case-sensitive
  }
  auto s = openOrFail(dir_);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getInt("Coins"), -250);
  EXPECT_EQ(s->getInt("coins"), 3);
  EXPECT_FLOAT_EQ(s->getFloat("CurrentVolume", 1), 0.25f);
  EXPECT_EQ(s->getString("platform.note"), "a'b\"; DROP TABLE prefs; --");
  // A value of another kind reads as the default.
  EXPECT_EQ(s->getInt("CurrentVolume", 9), 9);
  EXPECT_FLOAT_EQ(s->getFloat("Coins", 0.5f), 0.5f);
  // Coins, CurrentVolume, platform.note and coins; reading with a default added no key.
  EXPECT_EQ(s->all().size(), 4u);
  EXPECT_EQ(s->integrityCheck(), "ok");
}

TEST_F(PrefStoreTest, ANewProfileGetsAWholeStoreFileInWriteAheadLogMode) {
  // What a start killed while making the file would have left behind.
  const auto leftover = dir_ / (std::string(PrefStore::kFileName) + ".new-" + std::to_string(::getpid()));
  { std::ofstream(leftover) << "half a file"; }
  { ASSERT_TRUE(openOrFail(dir_)); }  // closed again without a write
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // The comparison is exact, so it fails if the half-written file, a log or any other side file
  // remains after closing.
  EXPECT_EQ(names, std::vector<std::string>{PrefStore::kFileName});
  // Twenty bytes reach just past offsets 18 and 19, where the SQLite header keeps its write and
  // read versions.
  char header[20] = {};
  std::ifstream(dir_ / PrefStore::kFileName, std::ios::binary).read(header, sizeof header);
  EXPECT_EQ(std::string(header, 15), "SQLite format 3");
  EXPECT_EQ(header[18], 2) << "write version: the write-ahead log";
  EXPECT_EQ(header[19], 2) << "read version: the write-ahead log";
  auto s = openOrFail(dir_);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->all().empty());
  EXPECT_TRUE(s->setInt("Coins", 12));
  EXPECT_EQ(s->integrityCheck(), "ok");
}

TEST_F(PrefStoreTest, KeysAreDataNotSql) {
  auto s = openOrFail(dir_);
  ASSERT_TRUE(s);
  // The last key is given its length because a plain literal would end at the NUL. Each key gets
  // its position as its value, 1 to 5, so two keys that ran together would show a wrong number.
  const std::string keys[] = {"x' OR '1'='1", "k\"); DELETE FROM prefs; --", "", "ключ", std::string("a\0b", 3)};
  int i = 0;
  for (const auto& k : keys) EXPECT_TRUE(s->setInt(k, ++i)) << k;
  i = 0;
  for (const auto& k : keys) EXPECT_EQ(s->getInt(k, -1), ++i) << k;
  EXPECT_EQ(s->getInt("a", -1), -1);  // the key with a NUL is not cut short
  // Five keys in, five out: none merged, and no key's text ran as a statement.
  EXPECT_EQ(s->all().size(), std::size(keys));
}

TEST_F(PrefStoreTest, AFileThatIsNotAStoreIsReportedAndLeftAlone) {
  const std::string junk = "this is not a database, and nothing may overwrite it\n";
  { std::ofstream(dir_ / PrefStore::kFileName) << junk; }
  std::string error;
  EXPECT_FALSE(PrefStore::open(dir_, error));
  EXPECT_NE(error.find(PrefStore::kFileName), std::string::npos) << error;
  // Read back from disk, since a failed open alone does not show that the file was spared.
  std::ifstream in(dir_ / PrefStore::kFileName);
  std::string back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, junk);
}

TEST_F(PrefStoreTest, AProfilePathThatIsAFileIsAnError) {
  { std::ofstream(dir_ / "plainfile") << "x"; }
  std::string error;
  EXPECT_FALSE(PrefStore::open(dir_ / "plainfile", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PrefStoreTest, ASecondProcessOnTheProfileGetsAClearError) {
  auto first = openOrFail(dir_);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->setInt("Coins", 40));
  // Carries the child's one-byte verdict: o if it opened the store, e for an error saying the
  // profile is in use, ? for any other error. A test failure recorded in the child would not reach
  // the parent.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t kid = fork();
  ASSERT_GE(kid, 0);
  if (kid == 0) {
    std::string error;
    auto s = PrefStore::open(dir_, error);
    char verdict = s ? 'o' : (error.find("in use") != std::string::npos ? 'e' : '?');
    (void)!write(fds[1], &verdict, 1);
    // Leaves without running destructors or exit handlers, so the child neither closes the
    // inherited store nor goes on with the test run.
    _exit(0);
  }
  // With the parent's write end closed, a child that dies silently makes the read return 0 instead
  // of blocking forever.
  close(fds[1]);
  char verdict = 0;
  ASSERT_EQ(read(fds[0], &verdict, 1), 1);
  close(fds[0]);
  waitpid(kid, nullptr, 0);
  EXPECT_EQ(verdict, 'e');
  // The owner goes on undisturbed, and once it closes the profile opens again.
  EXPECT_TRUE(first->setInt("Coins", 41));
  first.reset();
  auto again = openOrFail(dir_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getInt("Coins"), 41);
  EXPECT_EQ(again->integrityCheck(), "ok");
}

TEST(ProcessPrefs, FallsBackToMemoryAndCanBeReplaced) {
  sl::Prefs::useInMemory();
  sl::Prefs::setInt("Coins", 5);
  EXPECT_EQ(sl::Prefs::getInt("Coins"), 5);
  // A second call starts from an empty store, so the 5 written before is gone and the default
  // comes back.
  sl::Prefs::useInMemory();
  EXPECT_EQ(sl::Prefs::getInt("Coins", 0), 0);
}
