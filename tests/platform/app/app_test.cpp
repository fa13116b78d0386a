/*
 * Checks how the application loads its settings, opens addresses, judges reachability, quits and
 * tells the time. App is used through static calls, so its state is shared by the tests in a
 * process and the fixture installs and removes its overrides around each one. An address passes
 * from openAddress, which refuses it or turns a market link into a store page, to an opener that
 * receives an argument list. Most cases record that list in memory, while one starts a real helper
 * program to see what arrives.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/app/app.h"
#include "platform/core/log.h"

using sl::App;

namespace {

// Replaces the real opener with one that records its arguments and reports success, so no browser
// starts.
class AppTest : public ::testing::Test {
 protected:
  // The opener captures this fixture, so it must be removed before the fixture dies; TearDown does
  // that. The log is cleared last, so that tests can count lines from zero.
  void SetUp() override {
    sl::AppSettings s;
    s.identifier = "com.example.game";
    s.storeDetailsPage = "https://store.example/details?id=";
    App::setSettings(s);
    App::setOpener([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
    sl::Log::clear();
  }
  void TearDown() override {
    App::setOpener(nullptr);
    // Restores the program name because the address test expects "xdg-open" as the first argument,
    // whatever ran before it.
    App::setOpenerProgram("xdg-open");
    App::setOffline(false);
    App::setReachabilityOverride(std::nullopt);
  }
  std::vector<std::vector<std::string>> opened;
};

}  // namespace

TEST(AppSettingsFile, ReadsIdentifierAndVersionFromContent) {
  const char* root = STUNTLINE_CONTENT_DIR;
  ASSERT_TRUE(App::loadSettings(root));
  EXPECT_FALSE(App::identifier().empty());
  EXPECT_FALSE(App::version().empty());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(App::settings().storeDetailsPage.rfind("https://", 0), 0u);
  // A missing folder keeps what was read.
  const std::string id = App::identifier();
  EXPECT_FALSE(App::loadSettings("/nonexistent/content"));
  EXPECT_EQ(App::identifier(), id);
}

// Schemes match in either letter case, for acceptance and refusal alike. For a market link just
// the id goes into the store address: "hl=en&id=com.other_2.game" yields "com.other_2.game", and
// the other parameter is dropped.
TEST_F(AppTest, OpensOnlyWebAndMarketAddresses) {
  struct Case { const char* address; const char* opens; };  // opens nullptr: refused
  const Case cases[] = {
      {"https://example.com/game?x=1", "https://example.com/game?x=1"},
      {"HTTP://example.com", "HTTP://example.com"},
      {"market://details?id=com.other.game", "https://store.example/details?id=com.other.game"},
      {"market://details?hl=en&id=com.other_2.game", "https://store.example/details?id=com.other_2.game"},
      {"market://details?id=com.x;rm", nullptr},
      {"market://details?id=", nullptr},
      {"market://search?q=cars", nullptr},
      {"file:///etc/passwd", nullptr},
      {"FILE:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"--help", nullptr},
      {"https:///nohost", nullptr},
      {"https://example.com/a b", nullptr},
      {"https://example.com/\nfile:///etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    opened.clear();
    sl::Log::clear();
    bool ok = App::openAddress(c.address);
    if (c.opens) {
      EXPECT_TRUE(ok) << c.address;
      ASSERT_EQ(opened.size(), 1u) << c.address;
      // Two separate arguments: the address stays one element of the list and is not pasted into a
      // command line.
      EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", c.opens}));
    } else {
      EXPECT_FALSE(ok) << c.address;
      EXPECT_TRUE(opened.empty()) << c.address;
      ASSERT_EQ(sl::Log::lines().size(), 1u) << c.address;
      EXPECT_EQ(sl::Log::lines()[0].text.rfind("open address refused: ", 0), 0u);
      // One of the refused addresses holds a newline; the log entry must stay on a single line so
      // the address cannot pass for an entry of its own.
      EXPECT_EQ(sl::Log::lines()[0].text.find('\n'), std::string::npos);
    }
  }
}

TEST_F(AppTest, ShellCharactersReachTheOpenerLiterally) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("sl-open-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path record = dir / "argv.txt", canary = dir / "canary";
  // The recorder inherits this variable and learns from it where to write, so it must be set
  // before the opener starts.
  setenv("SL_RECORD_FILE", record.c_str(), 1);
  App::setOpener(nullptr);
  App::setOpenerProgram(ARGV_RECORDER);
  // The address has no literal space, since that would be refused; a shell would expand ${IFS} to
  // whitespace instead. If a shell did interpret the text, touch would create the canary file.
  const std::string address =
      "https://example.com/a;touch${IFS}" + canary.string() + "$(touch${IFS}" + canary.string() + ")`id`|&>x'\"";
  ASSERT_TRUE(App::openAddress(address));
  // Wait for the recorder to finish (it renames its file into place when done).
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait is bounded at 500 times 10 ms, about 5 s. If no record appeared, this stream fails to
  // open, the list stays empty and the comparison fails instead of hanging.
  std::ifstream in(record);
  std::string line, all;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  // The recorder writes one line per argument, so a single line equal to the address shows it was
  // neither split nor altered.
  EXPECT_EQ(lines, std::vector<std::string>{address});
  EXPECT_FALSE(fs::exists(canary));
  fs::remove_all(dir);
}

TEST_F(AppTest, AMissingOpenerIsAnErrorNotACrash) {
  App::setOpener(nullptr);
  App::setOpenerProgram("/nonexistent/opener");
  EXPECT_FALSE(App::openAddress("https://example.com"));
  EXPECT_EQ(sl::Log::lines().size(), 1u);
}

TEST_F(AppTest, OfflineAndOverridesDecideReachability) {
  App::setReachabilityOverride(true);
  EXPECT_TRUE(App::internetReachable());
  App::setOffline(true);
  EXPECT_FALSE(App::internetReachable());  // --offline wins
  // With offline mode lifted the override decides again, so a false override must now give false.
  App::setOffline(false);
  App::setReachabilityOverride(false);
  EXPECT_FALSE(App::internetReachable());
}

TEST_F(AppTest, QuitRunsTheHandlerAndUtcCanBePinned) {
  int calls = 0;
  App::setQuitHandler([&] { ++calls; });
  // Holds only while nothing earlier in the process has asked to quit, as the request stays set
  // after quit().
  EXPECT_FALSE(App::quitRequested());
  App::quit();
  EXPECT_TRUE(App::quitRequested());
  EXPECT_EQ(calls, 1);
  // The handler refers to the local counter, so it is removed before the counter goes out of
  // scope.
  App::setQuitHandler(nullptr);

  App::setUtcOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  EXPECT_EQ(App::unixSeconds(), 1700000000);
  App::setUtcOverride(std::nullopt);
  // Without the override the real clock answers, and the pinned moment is already in the past.
  EXPECT_GT(App::unixSeconds(), 1700000000);
}
