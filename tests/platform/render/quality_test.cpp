/*
 * Checks the table of quality levels: its built-in contents, how a level is picked by index, and
 * how a JSON document replaces the table. A refused index or document must leave the object as it
 * was. The tests use their own QualityLevels objects, so the global one is not touched.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/quality.h"

namespace sl {
namespace {

TEST(QualityLevels, SevenNamedLevelsStartingHigh) {
  QualityLevels q;
  ASSERT_EQ(q.count(), 7);
  EXPECT_EQ(q.current(), 2);
  EXPECT_EQ(q.level(0).name, "Low");
  EXPECT_EQ(q.level(1).name, "Medium");
  EXPECT_EQ(q.level(2).name, "High");
  EXPECT_LT(q.level(0).drawDistance, q.level(2).drawDistance);
  EXPECT_LT(q.level(0).particleDensity, q.level(2).particleDensity);
}

TEST(QualityLevels, OutOfRangeKeepsTheLevelAndSaysSo) {
  QualityLevels q;
  ASSERT_TRUE(q.set(6));
  unsigned v = q.version();
  // The valid indexes are 0 to 6, so these lie just below, just above and far outside. Each
  // refusal must add exactly one log entry and leave the version alone.
  for (int bad : {-1, 7, 100}) {
    std::size_t mark = Log::total();
    EXPECT_FALSE(q.set(bad));
    EXPECT_EQ(q.current(), 6);
    EXPECT_EQ(Log::since(mark).size(), 1u);
  }
  EXPECT_EQ(q.version(), v);
  EXPECT_TRUE(q.set(0));
  EXPECT_NE(q.version(), v);
}

TEST(QualityLevels, LoadReplacesTheTableOrLeavesItWhole) {
  QualityLevels q;
  EXPECT_TRUE(q.load(nlohmann::json::parse(R"({"levels": [{"name": "Potato", "drawDistance": 100}, {}]})")));
  ASSERT_EQ(q.count(), 2);
  EXPECT_EQ(q.level(0).name, "Potato");
  EXPECT_EQ(q.level(0).drawDistance, 100);
  EXPECT_EQ(q.level(1).name, "Medium");  // left out: the built-in values
  EXPECT_EQ(q.current(), 1);             // was 2, past the new end

  // An empty list, numbers out of range, a root that is not an object and a value of the wrong
  // type. They are loaded over the replaced table, so a failure must keep that one and not fall
  // back to the built-in levels.
  const char* bad[] = {R"({"levels": []})", R"({"levels": [{"particleDensity": 3}]})", R"([1, 2])",
                       R"({"levels": [{"drawDistance": "far"}]})", R"({"levels": [{"ambientOcclusion": 1.5}]})"};
  for (const char* doc : bad) {
    EXPECT_FALSE(q.load(nlohmann::json::parse(doc))) << doc;
    EXPECT_EQ(q.count(), 2) << doc;
    EXPECT_EQ(q.level(0).name, "Potato") << doc;
  }
}

}  // namespace
}  // namespace sl
