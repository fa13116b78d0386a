/*
 * Checks how an argument list becomes an options object: a valid list fills its fields, an empty
 * list gives the defaults, and a bad list gives no object but an error text.
 */
#include <gtest/gtest.h>

#include "platform/app/command_line.h"

TEST(CommandLine, ParsesEveryOption) {
  bool help = false;
  std::string error;
  auto o = sl::parseCommandLine({"--headless", "--autoplay", "--profile", "/tmp/p", "--seed", "42", "--offline",
                                 "--script", "-", "--scene", "GamePlay", "--frames", "10", "--screenshot", "a.png",
                                 "--audio-out", "mix.wav", "--notifications", "--ads", "close-early"},
                                help, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->autoplay);
  EXPECT_TRUE(o->offline);
  EXPECT_EQ(o->profileDir, "/tmp/p");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->script, "-");
  EXPECT_EQ(o->scene, "GamePlay");
  EXPECT_EQ(o->frames, 10);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->audioOut, "mix.wav");
  EXPECT_TRUE(o->notifications);
  EXPECT_EQ(o->ads, "close-early");
  EXPECT_FALSE(help);
  // An empty list is valid, and this call shows the defaults that a plain start relies on.
  o = sl::parseCommandLine({}, help, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->scene.empty());  // the executable opens the game's own first scene
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->notifications);
  EXPECT_EQ(o->ads, "watch");
}

TEST(CommandLine, RejectsBadArguments) {
  // Covers missing values, empty values, wrong types, unknown names and limits. For example,
  // 216001 frames is one over the limit, and WATCH fails because policy names are matched by case.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed"}, {"--seed", "-1"}, {"--seed", "x"}, {"--frames", "-2"}, {"--profile"},
      {"--profile", ""}, {"--script"}, {"--fast"}, {"headless"}, {"--audio-out"}, {"--audio-out", ""},
      {"--frames", "216001"}, {"--frames", "99999999999"}, {"--scene", ""},
      {"--screenshot", ""}, {"--screenshot", "shot.jpg"}, {"--screenshot", "shot"},
      {"--ads"}, {"--ads", "skip"}, {"--ads", "WATCH"},
  };
  for (const auto& args : bad) {
    // A fresh error string per case, so a message left by an earlier one cannot pass for this
    // one's.
    bool help = false;
    std::string error;
    EXPECT_FALSE(sl::parseCommandLine(args, help, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}
