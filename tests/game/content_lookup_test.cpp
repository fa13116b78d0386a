// Where a run finds its content: --content, next to the executable, the
// install prefix, the source tree of the build the executable belongs to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/content_lookup.h"

namespace fs = std::filesystem;

namespace {

class ContentLookup : public ::testing::Test {
 protected:
  // Each test gets a folder of its own: the process id and a random number keep test processes
  // running side by side apart. Neither folder of `build` is created here, so the source tree
  // counts as content only after a test calls content() on it.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("sl-lookup-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    build = {root / "build", root / "src" / "content"};
  }
  void TearDown() override { fs::remove_all(root); }

  // A content folder at `dir` (what marks one: its scene list).
  fs::path content(const fs::path& dir) {
    // Creating the scenes folder creates `dir` and its parents too. The stream is a temporary,
    // closed at the end of its statement, so the list is on disk before any lookup.
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["A"]})";
    return dir;
  }
  fs::path find(const fs::path& given, const fs::path& exe) {
    // Cleared first, so that a message from an earlier lookup cannot satisfy a check on this one.
    error.clear();
    return game::findContent(given, exe, build, error);
  }

  fs::path root;
  game::BuildTree build;
  std::string error;
};

TEST_F(ContentLookup, EachPlaceInItsOrder) {
  const fs::path exe = root / "prefix" / "bin" / "stuntline";
  const fs::path installed = root / "prefix" / "share" / "stuntline";
  const fs::path beside = root / "prefix" / "bin" / "content";
  const fs::path given = root / "mine";

  // The folders appear from the last choice to the first and none is removed, so each step shows
  // the new place winning over those before it.
  content(installed);
  EXPECT_EQ(find({}, exe), installed) << error;
  content(beside);
  EXPECT_EQ(find({}, exe), beside) << "next to the executable comes before the prefix";
  content(given);
  EXPECT_EQ(find(given, exe), given) << "--content comes first";
}

TEST_F(ContentLookup, TheSourceTreeOnlyForAnExecutableOfItsBuild) {
  content(build.sourceContent);
  EXPECT_EQ(find({}, build.buildDir / "src" / "stuntline"), build.sourceContent) << error;
  // An installed copy of the same build does not read the source tree.
  EXPECT_TRUE(find({}, root / "prefix" / "bin" / "stuntline").empty());
  EXPECT_NE(error.find("--content"), std::string::npos) << error;
  EXPECT_NE(error.find((root / "prefix" / "share" / "stuntline").string()), std::string::npos)
      << "the error names where it looked: " << error;
}

TEST_F(ContentLookup, AGivenFolderWithoutContentIsAnErrorNotAFallback) {
  content(root / "prefix" / "share" / "stuntline");
  const fs::path exe = root / "prefix" / "bin" / "stuntline";
  // A missing folder, a folder that has content only further down, and the executable's own path.
  // Valid content in the prefix must not be used for any of them.
  for (const fs::path& bad : {root / "nowhere", root / "prefix", fs::path(root / "prefix" / "bin" / "stuntline")}) {
    EXPECT_TRUE(find(bad, exe).empty()) << bad;
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
  }
}

TEST_F(ContentLookup, ARelativeGivenFolderIsTakenFromTheWorkingFolder) {
  content(root / "here" / "content");
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process, so it is put back right after the lookup,
  // before TearDown removes the folder it points to.
  fs::current_path(root / "here");
  const fs::path found = find("content", root / "x" / "stuntline");
  fs::current_path(before);
  EXPECT_EQ(found, root / "here" / "content") << error;
  EXPECT_TRUE(found.is_absolute());
}

}  // namespace
