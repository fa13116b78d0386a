// The stuntline executable, driven through its console on standard input.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game_run.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/image.h"
#include "street_scene.h"

namespace fs = std::filesystem;
using sl::test::Result;
using sl::test::runGame;

namespace {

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

TEST_F(ExecutableTest, NotificationsListsTheProfilesPendingRemindersAsJson) {
  // A profile never played holds none, and asking does not make one.
  Result r = runGame("--notifications --profile '" + profile.string() + "'", "");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 1u) << r.out;
  EXPECT_EQ(r.replies[0], nlohmann::json::array());
  EXPECT_FALSE(fs::exists(profile));

  // A run of the menu schedules the three reminders; the console and the
  // command line answer the same list after it.
  r = runGame(profileArg() + " --script -", "frames 3\nnotifications\nquit\n");
  ASSERT_EQ(r.replies.size(), 3u) << r.out;
  const nlohmann::json fromConsole = r.replies[1]["value"];
  ASSERT_EQ(fromConsole.size(), 3u) << r.out;
  r = runGame("--notifications --profile '" + profile.string() + "'", "");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 1u) << r.out;
  EXPECT_EQ(r.replies[0], fromConsole);
  for (const auto& n : r.replies[0]) {
    EXPECT_EQ(n["channel"], "reminder_channel1");
    EXPECT_TRUE(n["title"].is_string() && n["body"].is_string());
    const std::string due = n["due"];
    EXPECT_EQ(due.size() >= 20 ? due.back() : ' ', 'Z') << due;
  }
  EXPECT_EQ(r.replies[0][0]["id"], 2);
  EXPECT_EQ(r.replies[0][2]["body"], "You've been away for 1 day");

  // While a game holds the profile, the list is refused with the reason.
  std::string error;
  auto held = sl::PrefStore::open(profile, error);
  ASSERT_TRUE(held) << error;
  EXPECT_EQ(runGame("--notifications --profile '" + profile.string() + "'", "").exitCode, 1);
}

TEST_F(ExecutableTest, BadCommandLinesAndMissingScenesDoNotCrash) {
  EXPECT_EQ(runGame("--frames nope", "").exitCode, 2);
  EXPECT_EQ(runGame(profileArg() + " --script /nonexistent/script.txt", "").exitCode, 1);
  // A first scene that is not in the scene list, or not there at all, ends
  // the run with an error before any command runs.
  for (const char* scene : {"NoSuchScene", "../settings/app"}) {
    Result r = runGame(profileArg() + " --scene '" + scene + "' --script -", "scene\n");
    EXPECT_EQ(r.exitCode, 1) << scene;
    EXPECT_TRUE(r.replies.empty()) << scene << ": " << r.out;
  }
}

TEST_F(ExecutableTest, TellsTheContentsVersionAndRefusesAFolderWithoutContent) {
  std::ifstream app(std::string(STUNTLINE_CONTENT_DIR) + "/settings/app.json");
  const std::string version = nlohmann::json::parse(app).at("version").get<std::string>();
  Result r = runGame("--version", "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "stuntline " + version + "\n");
  // A --content folder without content is an error, for --version as for a run.
  r = runGame("--content /nonexistent --version", "");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  r = runGame(profileArg() + " --content /nonexistent --script -", "scene\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.replies.empty()) << r.out;
}

namespace {

bool isRed(sl::Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }
bool isGreen(sl::Pixel p) { return p.g > 120 && p.r < 60 && p.b < 60; }

// Runs on the street scene: a camera on a red box, and a canvas with a green
// button at (200, 100) from the bottom-left corner.
class StreetRun : public ExecutableTest {
 protected:
  void SetUp() override {
    ExecutableTest::SetUp();
    content = sl::test::makeStreetContent(profile / "content");
    shots = profile / "shots";
    fs::create_directories(shots);
  }
  // The street content and a profile of this test, then the scene.
  std::string base() const {
    return "--content '" + content.string() + "' --profile '" + (profile / "store").string() + "' ";
  }
  Result run(const std::string& args, const std::string& script) {
    return runGame(base() + "--scene Street " + args, script);
  }
  // What a picture of the street shows: the red box in the middle, the sky
  // at the top, the green button at the bottom left.
  static void expectStreet(const sl::Image& img) {
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_TRUE(isRed(img.pixel(640, 360)));
    const sl::Pixel sky = img.pixel(640, 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_TRUE(isGreen(img.pixel(200, 620)));
    EXPECT_FALSE(isGreen(img.pixel(640, 620)));
  }
  fs::path content, shots;
};

}  // namespace

TEST_F(StreetRun, HeadlessConsoleScreenshotWritesTheNextFrame) {
  const fs::path shot = shots / "console.png";
  Result r = run("--headless --script -", "frames 2\nscreenshot " + shot.string() +
                                              "\nscreenshot /nonexistent-dir/x.png\nscreenshot\ntime\nquit\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.replies.size(), 6u) << r.out;
  EXPECT_EQ(r.replies[1]["ok"], true) << r.replies[1];
  EXPECT_EQ(r.replies[2]["ok"], false);
  EXPECT_NE(r.replies[2]["error"].get<std::string>().find("/nonexistent-dir/x.png"), std::string::npos);
  EXPECT_EQ(r.replies[3]["ok"], false) << "a screenshot needs a file name";
  // The screenshot ran a frame of its own (the failed one too).
  EXPECT_GT(r.replies[4]["value"]["frame"].get<int>(), 2);
  expectStreet(sl::decodeImageFile(shot.string()));
}

TEST_F(StreetRun, ScreenshotAfterFramesThenExit) {
  const fs::path shot = shots / "after.png";
  Result r = run("--headless --frames 4 --screenshot '" + shot.string() + "'", "");
  EXPECT_EQ(r.exitCode, 0);
  expectStreet(sl::decodeImageFile(shot.string()));

  // A picture that cannot be written fails the run.
  EXPECT_EQ(run("--headless --frames 2 --screenshot /nonexistent-dir/x.png", "").exitCode, 1);
}

TEST_F(StreetRun, AFirstSceneThatCannotBeLoadedFailsTheHeadlessRun) {
  std::ofstream(content / "scenes" / "index.json") << R"({"scenes": ["Street", "Broken"]})";
  std::ofstream(content / "scenes" / "Broken.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  Result r = runGame(base() + "--headless --scene Broken --script -", "scene\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.replies.empty()) << r.out;
  EXPECT_EQ(run("--headless --frames 1", "").exitCode, 0) << "the good scene of the same content runs";
}

TEST_F(StreetRun, ConsolePointerAndEscapeReachTheUi) {
  Result r = run("--headless --script -",
                 "pointer 900 100 down\nframes 1\npointer 900 100 up\nframes 1\n"
                 "get Canvas/Status Text text\n"
                 "pointer 200 100 down\nframes 1\npointer 200 100 up\nframes 1\n"
                 "get Canvas/Status Text text\n"
                 "key tap 27\nframes 2\nget Canvas/Status Text text\n");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 13u) << r.out;
  EXPECT_EQ(r.replies[4]["value"], "waiting") << "a click beside the button does nothing";
  EXPECT_EQ(r.replies[9]["value"], "clicked");
  EXPECT_EQ(r.replies[12]["value"], "back");
}

TEST_F(StreetRun, NoDisplayMeansAClearFailureNotAHang) {
  Result r = runGame(base() + "--scene Street --frames 1", "", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.exitCode, 1);
}

// Needs a display: the test script runs the suite under a virtual X server.
TEST_F(StreetRun, WindowOpensRunsFramesTakesAScreenshotAndCloses) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const fs::path shot = shots / "window.png";
  Result r = run("--script -", "frames 5\nscreenshot " + shot.string() +
                                   "\npointer 200 100 down\nframes 1\npointer 200 100 up\nframes 1\n"
                                   "get Canvas/Status Text text\nquit\n");
  if (r.exitCode == 1 && r.replies.empty()) GTEST_SKIP() << "no window could be opened on this display";
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.replies.size(), 8u) << r.out;
  EXPECT_EQ(r.replies[1]["ok"], true) << r.replies[1];
  EXPECT_EQ(r.replies[6]["value"], "clicked");
  const sl::Image img = sl::decodeImageFile(shot.string());
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(isRed(img.pixel(img.width / 2, img.height / 2)));
}

TEST_F(StreetRun, WithoutEglTheHeadlessRunGoesOnAndScreenshotsFail) {
  // No EGL vendor library can be found: no offscreen context.
  Result r = runGame(base() + "--headless --scene Street --script -",
                     "screenshot " + (shots / "none.png").string() + "\nframes 2\nget Canvas/Status Text text\n",
                     "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.replies.size(), 3u) << r.out;
  EXPECT_EQ(r.replies[0]["ok"], false);
  EXPECT_NE(r.replies[0]["error"].get<std::string>().find("no rendering"), std::string::npos);
  EXPECT_EQ(r.replies[1]["ok"], true);
  EXPECT_EQ(r.replies[2]["value"], "waiting");
  EXPECT_FALSE(fs::exists(shots / "none.png"));
}
