// Changes stored together: all of them or none, also when the disk refuses.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

using sl::PrefStore;

using PrefTransactionTest = ProfileDirTest;

TEST_F(PrefTransactionTest, ChangesAreStoredTogetherOrNotAtAll) {
  std::string error;
  auto s = PrefStore::open(dir_, error);
  ASSERT_TRUE(s) << error;
  ASSERT_TRUE(s->setInt("Coins", 100));

  // Kept: both writes, and reads inside see the writes made so far.
  EXPECT_TRUE(s->transaction([&] {
    s->setInt("Coins", s->getInt("Coins") + 50);
    s->setInt("Unlocked", 2);
    return s->getInt("Coins") == 150;
  }));
  // Given up: neither write stays.
  EXPECT_FALSE(s->transaction([&] {
    s->setInt("Coins", 0);
    s->setInt("Unlocked", 9);
    return false;
  }));
  // A part inside that gives up gives up the whole.
  EXPECT_FALSE(s->transaction([&] {
    s->setInt("Coins", 1);
    EXPECT_TRUE(s->inTransaction());
    s->transaction([&] { return s->setInt("Unlocked", 7) && false; });
    return true;
  }));
  // An exception inside leaves nothing behind either.
  EXPECT_THROW(s->transaction([&]() -> bool {
    s->setInt("Coins", 2);
    throw std::runtime_error("boom");
  }), std::runtime_error);
  EXPECT_FALSE(s->inTransaction());
  EXPECT_EQ(s->failedWrites(), 0u);  // giving up is no failure to store

  s.reset();
  s = PrefStore::open(dir_, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->getInt("Coins"), 150);
  EXPECT_EQ(s->getInt("Unlocked"), 2);
}

// In a child whose files may not grow (a disk that is full for this store):
// a grant and a single write fail, are counted and told, leave the store as
// it was, and once the disk takes writes again the store goes on.
TEST_F(PrefTransactionTest, WritesTheDiskRefusesLeaveTheStoreAsItWasAndAreCounted) {
  {
    std::string error;
    auto s = PrefStore::open(dir_, error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->setInt("Coins", 10));
    ASSERT_TRUE(s->setInt("Unlocked", 1));
  }
  pid_t kid = fork();
  ASSERT_GE(kid, 0);
  if (kid == 0) {
    std::string error;
    auto s = PrefStore::open(dir_, error);
    if (!s) _exit(10);
    std::size_t told = 0;
    s->setWriteFailureHandler([&](const std::string&) { ++told; });
    signal(SIGXFSZ, SIG_IGN);
    rlimit full{0, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
    const bool grant = s->transaction([&] {
      s->setInt("Coins", 1010);
      s->setInt("Unlocked", 2);
      return true;
    });
    if (grant) _exit(12);
    if (s->setInt("Coins", 5)) _exit(13);
    if (s->failedWrites() != 2 || told != 2) _exit(14);
    if (s->getInt("Coins") != 10 || s->getInt("Unlocked") != 1) _exit(15);
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(16);
    if (!s->setInt("Later", 3)) _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(kid, &status, 0), kid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "step " << WEXITSTATUS(status) << " failed";
  std::string error;
  auto s = PrefStore::open(dir_, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->integrityCheck(), "ok");
  EXPECT_EQ(s->getInt("Coins"), 10);
  EXPECT_EQ(s->getInt("Unlocked"), 1);
  EXPECT_EQ(s->getInt("Later"), 3);
}
