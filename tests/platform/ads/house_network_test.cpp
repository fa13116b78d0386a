// The house network: answers after its latency, fills or fails by its
// settings and policy, serves the catalogue's creatives by its seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads_world.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/full_screen_ad.h"

namespace sl::ads::test {
namespace {

// Counts log lines, not occurrences: a line holding the text twice still adds one. It reads
// whatever the log holds now, so a caller wanting an exact count clears the log before the step it
// measures.
std::size_t linesWith(const std::string& part) {
  std::size_t n = 0;
  for (const LogLine& l : Log::lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

// What one ad's handlers saw. Counts and a list, rather than flags, let a test notice a second
// answer to the same load.
struct Outcome {
  int loaded = 0;
  std::vector<std::string> failures;
  std::uint64_t loadedFrame = 0;
};

// Attaches both handlers before calling loadAd, so even an immediate answer is recorded. The
// handlers keep references to the world and the outcome, so both must outlive the ad's last
// callback; the tests declare them before the ad, which is then released first.
std::shared_ptr<RewardedAd> watched(AdsWorld& w, Outcome& o, const char* unit = kRewarded) {
  auto ad = RewardedAd::create(unit);
  ad->onAdLoaded += [&w, &o] {
    ++o.loaded;
    o.loadedFrame = w.engine.time().frameCount;
  };
  ad->onAdFailedToLoad += [&o](const std::string& m) { o.failures.push_back(m); };
  ad->loadAd({});
  return ad;
}

TEST(HouseNetwork, AnswersALoadOnlyOnceItsLatencyHasPassed) {
  HouseSettings s = testSettings();
  s.loadLatency = 0.5;
  AdsWorld w({}, s);
  Outcome o;
  auto ad = watched(w, o);
  // 0.45 s is short of the 0.5 s latency, and the further 0.1 s below brings the total to 0.55 s,
  // just past it.
  w.seconds(0.45);
  EXPECT_EQ(o.loaded, 0);
  EXPECT_FALSE(ad->isLoaded());
  w.seconds(0.1);
  EXPECT_EQ(o.loaded, 1);
  EXPECT_TRUE(ad->isLoaded());
  ASSERT_NE(ad->creative(), nullptr);
  EXPECT_FALSE(ad->creative()->creative.title.empty());
  EXPECT_NE(ad->picture(), nullptr) << "the creative's picture was not read";
}

// The last three cases keep the fill rate at 1.0, so their failure can come from the policy or the
// unit but not from chance. A fresh world per case keeps one case's settings out of the next.
TEST(HouseNetwork, FailsByFillRatePolicyAndUnknownUnitsWithItsMessage) {
  struct Case {
    const char* name;
    double fill;
    AdPolicy policy;
    const char* unit;
    std::string message;
  };
  const Case cases[] = {
      {"no fill at rate 0", 0.0, AdPolicy::Watch, kRewarded, "No fill"},
      {"the no-fill policy", 1.0, AdPolicy::NoFill, kRewarded, "No fill"},
      {"an unknown unit", 1.0, AdPolicy::Watch, "nobody", "Invalid ad unit id for a rewarded ad"},
      {"a unit of another format", 1.0, AdPolicy::Watch, kBanner, "Invalid ad unit id for a rewarded ad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HouseSettings s = testSettings();
    s.fillRate = c.fill;
    AdsWorld w({c.policy, false}, s);
    Outcome o;
    auto ad = watched(w, o, c.unit);
    w.seconds(0.5);
    EXPECT_EQ(o.loaded, 0);
    // Exactly one failure must arrive; the assertion also guards the index below, since reading an
    // empty list would be undefined.
    ASSERT_EQ(o.failures.size(), 1u);
    EXPECT_EQ(o.failures[0], c.message);
    EXPECT_FALSE(ad->isLoaded());
  }
}

TEST(HouseNetwork, AFillRateOfAHalfFillsAboutHalfAndTheSameSeedGivesTheSameAnswers) {
  auto run = [](std::uint64_t seed) {
    HouseSettings s = testSettings();
    s.fillRate = 0.5;
    s.seed = seed;
    s.loadLatency = 0;
    AdsWorld w({}, s);
    // Sized in full before the loop because the handlers hold references to the elements; growing
    // the vector later could move them and leave those references dangling.
    std::vector<Outcome> outcomes(200);
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (auto& o : outcomes) ads.push_back(watched(w, o));
    w.frames(2);
    std::string answers;
    // Two characters per ad, the start of the creative's id or "--", so the string compares which
    // creative was served as well as whether one was.
    for (auto& ad : ads) answers += ad->isLoaded() ? ad->creative()->creative.id.substr(0, 2) : "--";
    return answers;
  };
  const std::string a = run(11), b = run(11), c = run(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Each miss adds two dashes, so 400 characters with 190 dashes give 200 - 95 = 105 fills. This
  // relies on ids without a dash in their first two characters.
  const auto fills = static_cast<int>(a.size() / 2) - static_cast<int>(std::count(a.begin(), a.end(), '-') / 2);
  // 100 fills are expected of 200 with a standard deviation of about 7, so the limits lie some
  // four deviations out. The seed is fixed, so the result does not vary from run to run.
  EXPECT_GT(fills, 70);
  EXPECT_LT(fills, 130);
}

TEST(HouseNetwork, InitialisationCompletesAfterItsLatencyExceptUnderNeverInit) {
  for (AdPolicy p : {AdPolicy::Watch, AdPolicy::NeverInit}) {
    SCOPED_TRACE(policyName(p));
    AdsWorld w({p, false});
    int completed = 0;
    AdService::initialize([&](const InitStatus&) { ++completed; });
    // The early check shows that completion is not reported at once. The second wait brings the
    // total to 1.05 s, by which time the normal policy has answered once and NeverInit still has
    // not.
    w.seconds(0.05);
    EXPECT_EQ(completed, 0);
    w.seconds(1);
    EXPECT_EQ(completed, p == AdPolicy::NeverInit ? 0 : 1);
  }
}

TEST(HouseSettingsFile, ReadsTheShippedSettingsAndKeepsDefaultsForBadValues) {
  const HouseSettings shipped = loadHouseSettings(STUNTLINE_CONTENT_DIR);
  EXPECT_GE(shipped.units.size(), 4u);
  EXPECT_EQ(shipped.customTemplates.size(), 1u);
  EXPECT_FALSE(loadCatalogue(STUNTLINE_CONTENT_DIR).creatives.empty());

  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("sl-ads-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "settings");
  {
    // The inner scope closes the stream, which flushes the file before it is loaded.
    std::ofstream f(dir / "settings" / "ads.json");
    f << R"({"network": {"fillRate": 3, "loadLatency": 0.25, "failureMessage": "Sold out"},
             "units": {"a": {"id": "x", "format": "rewarded"}, "b": {"id": "y", "format": "sideways"}}})";
  }
  Log::clear();
  const HouseSettings s = loadHouseSettings(dir);
  EXPECT_EQ(s.fillRate, 1.0) << "an out-of-range fill rate keeps its default";
  EXPECT_DOUBLE_EQ(s.loadLatency, 0.25);
  EXPECT_EQ(s.failureMessage, "Sold out");
  EXPECT_EQ(s.units.size(), 1u);
  // One line for the fill rate of 3 and one for the unknown format "sideways"; the valid latency
  // and message from the same file are still taken.
  EXPECT_EQ(linesWith("ads: "), 2u);
  {
    std::ofstream f(dir / "settings" / "ads.json");
    f << "{ broken";
  }
  // Unreadable JSON gives the defaults, not the 0.25 read from the earlier file: nothing carries
  // over between loads.
  EXPECT_EQ(loadHouseSettings(dir).loadLatency, HouseSettings{}.loadLatency);
  EXPECT_EQ(linesWith("is not valid JSON"), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sl::ads::test
