// The stuntline executable, driven through its console on standard input.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/prefs/pref_store.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int exitCode = -1;
  std::vector<nlohmann::json> replies;
  std::string out;
};

// Runs the game with `args`, feeding `script` on stdin; stderr is dropped.
Result runGame(const std::string& args, const std::string& script) {
  fs::path in = fs::temp_directory_path() / ("sl-script-" + std::to_string(getpid()) + ".txt");
  {
    FILE* f = std::fopen(in.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  std::string cmd = std::string("'") + STUNTLINE_EXE + "' " + args + " < '" + in.string() + "' 2>/dev/null";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0;
  while (start < r.out.size()) {
    auto end = r.out.find('\n', start);
    r.replies.push_back(nlohmann::json::parse(r.out.substr(start, end - start), nullptr, false));
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  fs::remove(in);
  return r;
}

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = fs::temp_directory_path() / ("sl-exe-" + std::to_string(getpid()) + "-" +
                                           std::to_string(std::random_device{}()));
  }
  void TearDown() override { fs::remove_all(profile); }
  std::string profileArg() const { return "--headless --profile '" + profile.string() + "'"; }
  fs::path profile;
};

}  // namespace

TEST_F(ExecutableTest, ScriptedRunKeepsItsProfile) {
  Result r = runGame(profileArg() + " --script -", "prefs set Coins int 250\nnonsense\nframes 3\ntime\nquit\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.replies.size(), 5u) << r.out;
  EXPECT_EQ(r.replies[1]["ok"], false);
  EXPECT_EQ(r.replies[3]["value"]["frame"], 3);

  r = runGame(profileArg() + " --script -", "prefs get Coins\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 1u) << r.out;
  EXPECT_EQ(r.replies[0]["value"], 250);
}

TEST_F(ExecutableTest, AProfileInUseIsRefusedClearly) {
  std::string error;
  auto held = sl::PrefStore::open(profile, error);
  ASSERT_TRUE(held) << error;
  Result r = runGame(profileArg() + " --script -", "prefs get Coins\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.replies.empty()) << r.out;
}

TEST_F(ExecutableTest, BadCommandLinesAndMissingScenesDoNotCrash) {
  EXPECT_EQ(runGame("--frames nope", "").exitCode, 2);
  EXPECT_EQ(runGame(profileArg() + " --script /nonexistent/script.txt", "").exitCode, 1);
  // A missing first scene: headless runs go on with an empty scene.
  Result r = runGame(profileArg() + " --scene NoSuchScene --script -", "scene\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 1u) << r.out;
  EXPECT_EQ(r.replies[0]["ok"], true);
}
