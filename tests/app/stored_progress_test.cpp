// The real game, killed or starved of disk while it plays a level through
// with the autopilot: the profile holds the state before the win or the
// whole state after it, and a full disk is told and ends autoplay with an
// error.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/pref_store.h"

namespace fs = std::filesystem;

namespace {

// What a win changes: the balance, the unlocked levels of environment 0 and
// the count of won levels.
using Progress = std::tuple<int, int, int>;

std::string describe(const Progress& p) {
  return "coins " + std::to_string(std::get<0>(p)) + ", unlocked " + std::to_string(std::get<1>(p)) +
         ", won " + std::to_string(std::get<2>(p));
}

// A running game with its console on a pipe.
struct Game {
  pid_t pid = -1;
  int in = -1, out = -1;
  std::string pending;

  // Starts the game; `beforeExec` runs in the child just before the exec.
  static Game start(const std::vector<std::string>& args, void (*beforeExec)() = nullptr) {
    int toGame[2], fromGame[2];
    if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) return {};
    Game g;
    g.pid = fork();
    if (g.pid == 0) {
      dup2(toGame[0], 0);
      dup2(fromGame[1], 1);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      if (beforeExec) beforeExec();
      std::vector<char*> argv{const_cast<char*>(STUNTLINE_EXE)};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(STUNTLINE_EXE, argv.data());
      _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    g.in = toGame[1];
    g.out = fromGame[0];
    return g;
  }
  void send(const std::string& line) {
    std::string l = line + "\n";
    (void)!write(in, l.data(), l.size());
  }
  // The next line of standard output, "" at its end.
  std::string line() {
    for (;;) {
      if (auto nl = pending.find('\n'); nl != std::string::npos) {
        std::string l = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        return l;
      }
      char buf[4096];
      ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) {
        std::string rest;
        rest.swap(pending);
        return rest;
      }
      pending.append(buf, static_cast<std::size_t>(n));
    }
  }
  std::string reply(const std::string& command) {
    send(command);
    return line();
  }
  // Closes the console and waits; the exit code, or -signal.
  int finish() {
    if (in >= 0) close(in);
    in = -1;
    while (!line().empty()) {
    }
    return reap();
  }
  void kill9() {
    kill(pid, SIGKILL);
    reap();
  }
  int reap() {
    int status = 0;
    waitpid(pid, &status, 0);
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    in = out = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
};

class StoredProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sl-progress-" + std::to_string(getpid()) + "-" +
                                        std::to_string(std::random_device{}()));
    seed = root / "seed";
    std::string error;
    auto s = sl::PrefStore::open(seed, error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->setInt("Coins", 100));
  }
  void TearDown() override { fs::remove_all(root); }

  // A fresh copy of the seeded profile.
  fs::path freshProfile(const std::string& name) {
    fs::path p = root / name;
    fs::remove_all(p);
    fs::copy(seed, p, fs::copy_options::recursive);
    return p;
  }
  static std::vector<std::string> autoplay(const fs::path& profile, bool console) {
    std::vector<std::string> a{"--headless", "--autoplay", "--profile", profile.string()};
    if (console) a.insert(a.end(), {"--script", "-"});
    return a;
  }
  // The profile's progress, after checking that the file is whole.
  static Progress progressOf(const fs::path& profile) {
    std::string error;
    auto s = sl::PrefStore::open(profile, error);
    EXPECT_TRUE(s) << error;
    if (!s) return {-1, -1, -1};
    EXPECT_EQ(s->integrityCheck(), "ok");
    return {s->getInt("Coins", 0), s->getInt("UnlockLevelWRTEnv0", 1), s->getInt("TotalLevelsPlayed", 0)};
  }

  fs::path root, seed;
  const Progress before{100, 1, 0};
};

TEST_F(StoredProgress, AKillAtAnyMomentLeavesTheProfileBeforeTheWinOrWhollyAfterIt) {
  // The whole run, watched through the console: the frame at which the win
  // was stored, and the state after it.
  fs::path ref = freshProfile("reference");
  Game g = Game::start(autoplay(ref, true));
  int winFrame = -1, frame = 0;
  std::string outcome;
  for (; frame < 20000; frame += 5) {
    std::string r = g.reply("frames 5");
    if (r.find("\"frame\"") == std::string::npos) {  // the autoplay line: the run has ended
      outcome = r;
      break;
    }
    if (winFrame < 0 && g.reply("prefs get UnlockLevelWRTEnv0").find("\"value\":2") != std::string::npos)
      winFrame = frame + 5;
  }
  const auto started = std::chrono::steady_clock::now();
  g.finish();
  ASSERT_NE(outcome.find("\"outcome\":\"won\""), std::string::npos) << outcome;
  ASSERT_GT(winFrame, 0);
  const Progress after = progressOf(ref);
  ASSERT_NE(after, before);
  ASSERT_GT(std::get<0>(after), 100);

  // The same run without a console, timed for the random kills.
  fs::path timed = freshProfile("timed");
  const auto t0 = std::chrono::steady_clock::now();
  Game plain = Game::start(autoplay(timed, false));
  ASSERT_EQ(plain.finish(), 0);
  const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(progressOf(timed), after);
  (void)started;

  std::mt19937 rng(std::random_device{}());
  int sawBefore = 0, sawAfter = 0;
  auto check = [&](const fs::path& p, const std::string& when) {
    const Progress got = progressOf(p);
    EXPECT_TRUE(got == before || got == after)
        << when << ": " << describe(got) << " (before: " << describe(before) << ", after: " << describe(after) << ")";
    sawBefore += got == before;
    sawAfter += got == after;
  };

  // Kills at chosen frames around the win: just before it, at it, and all
  // through the reward count that follows it.
  for (int at : {winFrame - 10, winFrame - 5, winFrame, winFrame + 1, winFrame + 20, winFrame + 60, winFrame + 110}) {
    fs::path p = freshProfile("frame" + std::to_string(at));
    Game k = Game::start(autoplay(p, true));
    std::string r = k.reply("frames " + std::to_string(at));
    k.kill9();
    if (r.find("\"frame\"") == std::string::npos) continue;  // the run ended before
    check(p, "killed after frame " + std::to_string(at));
  }
  // Kills at random moments of the whole run, mid-frame and mid-write.
  std::uniform_real_distribution<double> moment(0.0, 1.1 * runSeconds);
  for (int round = 0; round < 16; ++round) {
    fs::path p = freshProfile("kill" + std::to_string(round));
    const double at = moment(rng);
    Game k = Game::start(autoplay(p, false));
    std::this_thread::sleep_for(std::chrono::duration<double>(at));
    k.kill9();
    check(p, "killed at " + std::to_string(at) + " s of a " + std::to_string(runSeconds) + " s run");
  }
  EXPECT_GT(sawBefore, 0);
  EXPECT_GT(sawAfter, 0);
}

// Started in the child: no file of the game may grow, so every write of its
// store fails as on a full disk.
void noRoomToWrite() {
  signal(SIGXFSZ, SIG_IGN);
  rlimit none{0, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &none);
}

void expectErrorOutcome(const std::string& line, int exitCode) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  ASSERT_TRUE(j.is_object()) << line;
  EXPECT_EQ(j["outcome"], "error") << line;
  EXPECT_EQ(j["level_outcome"], "won") << "the run went on to the end of the level: " << line;
  EXPECT_NE(j["error"].get<std::string>().find("progress could not be saved"), std::string::npos) << line;
  EXPECT_NE(exitCode, 0);
}

TEST_F(StoredProgress, AutoplayOnADiskThatTakesNoWritesEndsWithAnError) {
  fs::path p = freshProfile("full");
  Game g = Game::start(autoplay(p, false), &noRoomToWrite);
  std::string line = g.line();
  const int rc = g.finish();
  expectErrorOutcome(line, rc);
  EXPECT_EQ(progressOf(p), before) << "nothing was half-stored";
}

// The same on a real small file system that is full, where one can be
// mounted (a tmpfs in a user and mount namespace of its own).
TEST_F(StoredProgress, AutoplayOnAFullSmallFileSystemEndsWithAnError) {
  if (std::system("unshare --user --map-root-user --mount true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace here; the disk that takes no writes above stands in";
  fs::path mnt = root / "mnt", out = root / "out";
  fs::create_directories(mnt);
  const std::string script =
      "set -e; mount -t tmpfs -o size=64k tmpfs '" + mnt.string() + "'; cp -r '" + seed.string() + "/.' '" +
      mnt.string() + "/'; dd if=/dev/zero of='" + mnt.string() + "/filler' bs=1k count=200 2>/dev/null || true; "
      "set +e; '" STUNTLINE_EXE "' --headless --autoplay --profile '" + mnt.string() + "' > '" +
      (root / "line").string() + "' 2>/dev/null; echo \\$? > '" + (root / "rc").string() + "'; mkdir -p '" +
      out.string() + "'; cp '" + mnt.string() + "'/prefs.sqlite3* '" + out.string() + "/'";
  const std::string cmd = "unshare --user --map-root-user --mount sh -c \"" + script + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream lineIn(root / "line"), rcIn(root / "rc");
  std::string line;
  std::getline(lineIn, line);
  int rc = -1;
  rcIn >> rc;
  expectErrorOutcome(line, rc);
  EXPECT_EQ(progressOf(out), before);
}

}  // namespace
