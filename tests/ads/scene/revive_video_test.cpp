// The revive video end to end, through the game's console on the shipped
// scenes: the menus to the first Destruction level, the car through its
// second checkpoint, three falls into the level's fail volume, then the
// respawn offer's video. Watched, it puts the car back at the checkpoint
// with three hearts and the next offer's countdown at 5 s; closed early
// (--ads close-early), it grants nothing and the offer runs out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the game headless with `args` and the console `script` (one command a
// line); the replies by line, keyed by the label given before each command.
struct ScriptRun {
  // Stays -1 when the game did not exit normally, for instance when a signal ended it.
  int exitCode = -1;
  std::map<std::string, json> replies;
  std::string out;
};

// Replies are matched by position: output line n belongs to command n, so this relies on one line
// of output for each command. Commands with an empty label still use up their line, but it is not
// kept.
ScriptRun runScript(const std::string& args, const std::vector<std::pair<std::string, std::string>>& script) {
  // The process id keeps test processes running side by side out of each other's folder. Clearing
  // it first gives each run a fresh profile.
  const fs::path dir = fs::temp_directory_path() / ("sl-revive-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string text;
  for (auto& [label, line] : script) text += line + "\n";
  {
    FILE* f = std::fopen((dir / "script.txt").c_str(), "w");
    std::fputs(text.c_str(), f);
    // Closing flushes the script to disk, which has to happen before the game is started to read
    // it.
    std::fclose(f);
  }
  // The paths are quoted for the shell, but args is not, so "--ads close-early" arrives as two
  // arguments.
  const std::string cmd = "'" STUNTLINE_EXE "' --headless --profile '" + (dir / "profile").string() + "' " + args +
                          " --script '" + (dir / "script.txt").string() + "' 2>/dev/null";
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // Called after the output has been read to its end; it waits for the game and returns a wait
  // status, from which the exit code must be extracted.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0, i = 0;
  // Stops at whichever ends first. If the game quits early, the later labels stay absent and read
  // as null, so comparisons with them fail. The final false makes json::parse return a discarded
  // value for a malformed line instead of throwing.
  while (start < r.out.size() && i < script.size()) {
    const auto end = r.out.find('\n', start);
    if (!script[i].first.empty())
      r.replies[script[i].first] = json::parse(r.out.substr(start, end - start), nullptr, false);
    start = end == std::string::npos ? r.out.size() : end + 1;
    ++i;
  }
  fs::remove_all(dir);
  return r;
}

const std::string kCar = "@ColliderTriggerHandler";
const std::string kFailVolume = "[0, -14, 0]";     // inside level 1's fail volume, under the start
const std::string kCheckpoint = "[0, 1.5, 126]";     // its second checkpoint

// Both tests play this same script and differ only in the game's arguments, so every difference in
// the replies comes from how the video ended. The car is placed by setting its position, not
// driven.
std::vector<std::pair<std::string, std::string>> reviveScript() {
  std::vector<std::pair<std::string, std::string>> s = {
      {"", "wait 1"},
      {"", "click Canvas/MainMenu/Card/Play"},
      {"", "wait 1"},
      {"", "click Canvas/VehicleSelection/Play"},
      {"", "wait 1"},
      {"", "click Canvas/ModeSelection/Card/Mode0"},
      {"", "wait 1"},
      {"", "click Canvas/LevelSelection/Card/Level0"},
      {"", "click Canvas/LevelSelection/Card/Play"},
      {"", "wait 3"},
      {"scene", "scene"},
      {"", "wait 7"},  // the countdown hands the controls over
      {"", "set " + kCar + " Object position " + kCheckpoint},
      {"", "wait 0.5"},
      {"checkpoint", "get Level/Checkpoint02 Object position"},
  };
  for (int fall = 1; fall <= 3; ++fall) {
    s.push_back({"", "set " + kCar + " Object position " + kFailVolume});
    // The first two falls get time for the respawn. After the third the offer is already counting
    // down, so the script waits just 0.5 s to click while it is still open.
    s.push_back({"", fall < 3 ? "wait 2.5" : "wait 0.5"});
    s.push_back({"hearts" + std::to_string(fall), "get @GameController GameController heartImage"});
  }
  s.push_back({"offer", "get Canvas/RespawnPanel Object active"});
  s.push_back({"watch", "click Canvas/RespawnPanel/Card/WatchVideo"});
  s.push_back({"", "frames 2"});
  s.push_back({"adShown", "get AdLayer/RewardedAd Object active"});
  // Long enough for the video to play out and the revive to settle, or, when it is closed early,
  // for the offer's countdown to run on.
  s.push_back({"", "wait 7"});
  s.push_back({"heartsAfter", "get @GameController GameController heartImage"});
  s.push_back({"timeLeft", "get @GameController GameController timeLeft"});
  s.push_back({"carAfter", "get " + kCar + " Object position"});
  s.push_back({"offerAfter", "get Canvas/RespawnPanel Object active"});
  s.push_back({"controls", "get DrivingCanvas Object active"});
  // The failed panel is read this much later, so a level that fails shortly after the revive is
  // caught too.
  s.push_back({"", "wait 2"});
  s.push_back({"failed", "get Canvas/LevelFailPanel Object active"});
  s.push_back({"log", "log"});
  s.push_back({"", "quit"});
  return s;
}

// Compares whole lines: a log line that merely contains the text does not count.
bool logged(const json& log, const std::string& line) {
  for (const json& l : log["value"])
    if (l == line) return true;
  return false;
}

TEST(ReviveVideo, WatchedToTheEndTheCarIsBackAtItsCheckpointWithThreeHeartsAndAFiveSecondOffer) {
  ScriptRun r = runScript("", reviveScript());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Stops here if the menu clicks did not reach the level, since the later replies would then say
  // nothing about the revive.
  ASSERT_EQ(r.replies["scene"]["value"]["name"], "GamePlay") << r.out;
  EXPECT_EQ(r.replies["hearts1"]["value"], 2);
  EXPECT_EQ(r.replies["hearts2"]["value"], 1);
  EXPECT_EQ(r.replies["hearts3"]["value"], 0) << "the third fall takes the last heart";
  ASSERT_EQ(r.replies["offer"]["value"], true) << "the third fall showed no respawn offer";
  ASSERT_EQ(r.replies["watch"]["ok"], true) << r.replies["watch"];
  EXPECT_EQ(r.replies["adShown"]["value"], true) << "no video in front";
  EXPECT_EQ(r.replies["heartsAfter"]["value"], 3);
  // An exact 5.0, read well after the click, also shows that the countdown is not running once the
  // car is back.
  EXPECT_EQ(r.replies["timeLeft"]["value"], 5.0);
  const json car = r.replies["carAfter"]["value"], cp = r.replies["checkpoint"]["value"];
  // Must come before the indexing below, which throws on a const json value that is not an array.
  ASSERT_TRUE(car.is_array() && cp.is_array());
  // Sideways and along the track the car must be within 0.5 of the checkpoint; the height may
  // differ by up to 1.5, so it need not rest level with the checkpoint object's own position.
  EXPECT_NEAR(car[0].get<double>(), cp[0].get<double>(), 0.5);
  EXPECT_NEAR(car[2].get<double>(), cp[2].get<double>(), 0.5);
  EXPECT_LT(std::abs(car[1].get<double>() - cp[1].get<double>()), 1.5);
  EXPECT_EQ(r.replies["offerAfter"]["value"], false);
  EXPECT_EQ(r.replies["controls"]["value"], true);
  EXPECT_EQ(r.replies["failed"]["value"], false) << "the level failed after the revive";
  EXPECT_TRUE(logged(r.replies["log"], "Reward Received"));
  EXPECT_TRUE(logged(r.replies["log"], "HandleRewardedAdClosed event received"));
}

TEST(ReviveVideo, ClosedEarlyNothingIsGrantedAndTheOfferRunsOut) {
  ScriptRun r = runScript("--ads close-early", reviveScript());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.replies["offer"]["value"], true);
  EXPECT_EQ(r.replies["adShown"]["value"], true);
  EXPECT_EQ(r.replies["heartsAfter"]["value"], 0) << "no heart comes back without the video";
  // Below 3 shows the countdown went on after the video closed and was not set back to 5.
  EXPECT_LT(r.replies["timeLeft"]["value"].get<double>(), 3.0);
  EXPECT_EQ(r.replies["failed"]["value"], true) << "the offer did not run out into the failed panel";
  EXPECT_FALSE(logged(r.replies["log"], "Reward Received"));
  // The closed event is logged after a watched video as well, so the missing reward line is what
  // tells the two endings apart.
  EXPECT_TRUE(logged(r.replies["log"], "HandleRewardedAdClosed event received"));
}

}  // namespace
