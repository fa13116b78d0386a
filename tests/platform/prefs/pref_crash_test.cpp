// A writer killed with SIGKILL at random moments: after each kill the store
// opens, is whole, and holds every write whose call had returned.
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/pref_store.h"
#include "prefs_test_util.h"

using PrefCrashTest = ProfileDirTest;

namespace {

// Writes "w<i>" = i and "last" = i for i = from, from+1, ... and reports each
// i on the pipe once both calls have returned.
[[noreturn]] void writerLoop(const std::filesystem::path& dir, int from, int ackFd) {
  std::string error;
  auto s = sl::PrefStore::open(dir, error);
  if (!s) _exit(2);
  for (int i = from;; ++i) {
    if (!s->setInt("w" + std::to_string(i), i) || !s->setFloat("last", static_cast<float>(i))) _exit(3);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

}  // namespace

TEST_F(PrefCrashTest, KilledWriterLosesNoReturnedWrite) {
  std::mt19937 rng(std::random_device{}());
  int next = 1;
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t kid = fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
      close(fds[0]);
      writerLoop(dir_, next, fds[1]);
    }
    close(fds[1]);
    // Kill after a random number of acknowledged writes, so the kill lands
    // anywhere in the writer's cycle.
    int target = std::uniform_int_distribution<int>(1, 300)(rng);
    int acked = next - 1, v = 0, seen = 0;
    while (seen < target && read(fds[0], &v, sizeof v) == sizeof v) acked = v, ++seen;
    kill(kid, SIGKILL);
    while (read(fds[0], &v, sizeof v) == sizeof v) acked = v;  // acks sent before death
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(kid, &status, 0), kid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

    std::string error;
    auto s = sl::PrefStore::open(dir_, error);
    ASSERT_TRUE(s) << "round " << round << ": " << error;
    ASSERT_EQ(s->integrityCheck(), "ok") << "round " << round;
    for (int i = 1; i <= acked; ++i)
      ASSERT_EQ(s->getInt("w" + std::to_string(i), -1), i) << "round " << round << " write " << i;
    EXPECT_GE(s->getFloat("last", 0), static_cast<float>(acked));
    next = static_cast<int>(s->getFloat("last", 0)) + 1;
  }
}
