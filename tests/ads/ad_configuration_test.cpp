// The remote ad configuration: the brace scanner on its own, then whole
// downloads from a local server applied to an ad manager, with the faults
// that must leave both flags as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ads/show_ads_flag_server_download.h"
#include "ads/zarvo_ads_manager.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/web/services.h"
#include "platform/web/web_request.h"
#include "support/local_server.h"

namespace adsgame::test {
namespace {

using Reader = ShowAdsFlag_ServerDownload;

// Uses a new reader for each document, so entries from one case can't show up in the next.
std::vector<std::string> cut(std::string_view doc, bool* ok = nullptr) {
  Reader r;
  const bool cutOk = r.ParseJsonToArrays(doc);
  if (ok) *ok = cutOk;
  return r.jsonAdIdsForGames;
}

TEST(AdConfigurationScanner, CutsFlatEntriesAndRefusesWhatItCannotCut) {
  const std::string two = R"({"apps": [{"BundleId": "a", "ShowAdsFlag": true}, {"BundleId": "b"}], "n": 2})";
  Reader r;
  ASSERT_TRUE(r.ParseJsonToArrays(two));
  ASSERT_EQ(r.jsonAdIdsForGames.size(), 2u);
  EXPECT_EQ(r.jsonAdIdsForGames[0], R"({"BundleId": "a", "ShowAdsFlag": true})");
  EXPECT_EQ(r.jsonAdIdsForGames[1], R"({"BundleId": "b"})");
  ASSERT_EQ(r.initialAndFinalIndices.size(), 2u);
  // The document's own brace at index 0 is not an entry. Counting {"apps": [ takes up indices 0 to
  // 9, so the first entry starts at 10.
  EXPECT_EQ(r.initialAndFinalIndices[0].GetStartIndex(), 10);
  // The end index points at the closing brace itself, not one past it.
  EXPECT_EQ(two[static_cast<std::size_t>(r.initialAndFinalIndices[1].GetEndIndex())], '}');

  struct Case { const char* doc; bool ok; std::size_t entries; };
  // The first opening brace counts as the wrapper, so documents with one or none, such as "{" or
  // "}}}{", are accepted with no entries. The last case has a second brace and yields the inner
  // object. A refused document must leave no entries behind.
  const Case cases[] = {
      {R"([{"BundleId": "a"}])", true, 0},                      // a bare array loses its first entry
      {R"([{"BundleId": "a"}, {"BundleId": "b"}])", false, 0},  // the next one takes the first one's '}'
      {R"({"apps": [{"BundleId": "a")", false, 0},              // no closing brace at all
      {R"({"x": 1} {"BundleId": "a")", false, 0},               // a '}' before the entry's '{'
      {"", true, 0},
      {"no braces here", true, 0},
      {"{", true, 0},
      {"}}}{", true, 0},
      {R"({"a": {"b": 1}})", true, 1},
  };
  for (const Case& c : cases) {
    bool ok = false;
    auto texts = cut(c.doc, &ok);
    EXPECT_EQ(ok, c.ok) << c.doc;
    EXPECT_EQ(texts.size(), c.entries) << c.doc;
  }
}

TEST(AdConfigurationScanner, SecondsSuffixIsWholeSecondsAndStaysRightPast2038) {
  using namespace std::chrono;
  // The second value is 2^31 + 5, just past what a signed 32-bit count of seconds can hold.
  for (auto [secs, text] : {std::pair<std::int64_t, const char*>{1000000000, "1000000000"},
                            {2147483648LL + 5, "2147483653"},
                            {0, "0"}}) {
    // The extra 999 ms must be dropped, not rounded up: 1000000000.999 still reads 1000000000.
    sl::App::setUtcOverride(system_clock::time_point(seconds(secs)) + milliseconds(999));
    EXPECT_EQ(Reader::getUTCTime(), text);
  }
  // The override outlives this test unless it is removed, and would freeze the clock for later
  // ones.
  sl::App::setUtcOverride(std::nullopt);
}

class AdConfiguration : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::clear();
    Zarvo_AdsManager::instance.clear();
    // A manager on an inactive object: its flags, nothing of the ad layer.
    sl::Object* o = engine.createObject("AdsManager");
    o->setActive(false);
    ads = o->addComponent<Zarvo_AdsManager>();
    // Claimed by hand so that the reader's result reaches this manager, whose flags the tests
    // check.
    Zarvo_AdsManager::instance.claim(ads);
    sl::AppSettings app;
    // The identifier and version are what the documents below are matched against through BundleId
    // and BundleVersionCode.
    app.identifier = "com.stuntline.game";
    app.version = "1.4.0";
    sl::App::setSettings(app);
    sl::App::setReachabilityOverride(true);
    // A fixed clock makes the seconds at the end of the requested address predictable.
    sl::App::setUtcOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1000000000)));
    // Read before setBase replaces it, so that TearDown can put it back.
    savedBase = sl::Services::base();
    sl::Services::setBase(server.base());
    server.server.Get("/ads/flags.json", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test runs on its own, so the list of
      // requests is guarded.
      std::lock_guard<std::mutex> lock(mutex);
      asked.push_back(req.target);
      res.status = status;
      res.set_content(body, "application/json");
    });
  }
  void TearDown() override {
    sl::App::setReachabilityOverride(std::nullopt);
    sl::App::setUtcOverride(std::nullopt);
    if (!savedBase.empty()) sl::Services::setBase(savedBase);
    Zarvo_AdsManager::instance.clear();
  }

  // Runs a reader against the server until its download has ended.
  void download(const std::string& path = "ads/flags.json?t=") {
    // Each download gets a new object and reader, because the reader starts its work when it comes
    // to life in the engine.
    sl::Object* o = engine.createObject("Flags");
    o->addComponent<Reader>()->serverUrlForLinks = path;
    // Gives up after 3000 rounds of at least 1 ms each, so a request that never ends can't hang
    // the test.
    for (int i = 0; i < 3000; ++i) {
      engine.runFrames(1);
      // No request is running before the reader has sent one either, so the check waits until the
      // fourth frame has run.
      if (i > 2 && sl::WebRequest::running() == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The request may have just ended; two more frames let the reader act on the result before its
    // object is destroyed.
    engine.runFrames(2);
    engine.destroyImmediate(o);
  }
  void flags(bool a, bool c) {
    ads->showAdsFlag = a;
    ads->showCustomNativeAdsFlag = c;
  }
  bool mentions(const std::string& part) {
    for (const auto& l : sl::Log::lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  sl::Engine engine;
  sl::test::LocalServer server;
  // Belongs to the object created in SetUp, so it is usable only while the engine lives.
  Zarvo_AdsManager* ads = nullptr;
  std::string savedBase;
  std::mutex mutex;
  std::vector<std::string> asked;
  std::string body;
  int status = 200;
};

TEST_F(AdConfiguration, ThisGamesEntryDecidesAndTheAddressCarriesTheSeconds) {
  struct Case { std::string doc; bool ads, custom; const char* why; };
  const Case cases[] = {
      {R"({"apps": [{"BundleId": "com.other", "ShowAdsFlag": true, "ShowCustomNativeAdsFlag": true},
                    {"BundleId": "com.stuntline.game", "ShowAdsFlag": false, "ShowCustomNativeAdsFlag": true}]})",
       false, true, "this game's entry"},
      {R"({"apps": [{"BundleId": "com.stuntline.game", "ShowAdsFlag": true, "ShowCustomNativeAdsFlag": true,
                     "BundleVersionCode": "1.4.0"}]})",
       false, false, "the running version turns both off"},
      {R"({"apps": [{"BundleId": "com.stuntline.game", "ShowAdsFlag": false, "ShowCustomNativeAdsFlag": false},
                    {"BundleId": "com.stuntline.game", "ShowAdsFlag": true, "ShowCustomNativeAdsFlag": false,
                     "BundleVersionCode": "1.3.9"}]})",
       true, false, "the later of two entries stays"},
      {R"({"apps": [{"ShowCustomNativeAdsFlag": false, "BundleId": "com.stuntline.game"}]})", false, false,
       "a missing field is false"},
  };
  for (const Case& c : cases) {
    // The manager is shared by all the cases, so the flags are reset each time. The first case
    // then has to flip both, from true and false to false and true.
    flags(true, false);
    body = c.doc;
    download();
    EXPECT_EQ(ads->showAdsFlag, c.ads) << c.why;
    EXPECT_EQ(ads->showCustomNativeAdsFlag, c.custom) << c.why;
  }
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(asked.empty());
  // The configured path ends in "t=" and the reader adds the whole seconds of the fixed clock.
  EXPECT_EQ(asked[0], "/ads/flags.json?t=1000000000");
}

TEST_F(AdConfiguration, FaultsLeaveBothFlagsAsTheyWere) {
  // This entry would turn both flags off. Since every case starts with both on, a faulty document
  // that is applied even in part shows up as a false flag.
  const std::string good = R"({"BundleId": "com.stuntline.game", "ShowAdsFlag": false, "ShowCustomNativeAdsFlag": false})";
  struct Case { std::string doc; int status; std::string logged; };
  // The HTTP 500 case carries a valid body, so the status alone must stop it. In the "entry 2"
  // case the first entry is valid and meant for this game, yet it must not be applied. An empty
  // last field means no log text is checked.
  const Case cases[] = {
      {"{\"apps\": [" + good + "]}", 500, "HTTP 500"},
      {"<html>offline</html>", 200, ""},
      {"[" + good + ", " + good + "]", 200, "cannot be cut out"},
      {"{\"apps\": [" + good + ", {\"BundleId\": oops}]}", 200, "entry 2 not valid JSON"},
      {"{\"apps\": [" + good + ", {\"BundleId\": ", 200, "cannot be cut out"},
      {"{\"apps\": [{\"BundleId\": \"com.other\", \"ShowAdsFlag\": false}]}", 200, ""},
  };
  for (const Case& c : cases) {
    sl::Log::clear();
    flags(true, true);
    body = c.doc;
    status = c.status;
    download();
    EXPECT_TRUE(ads->showAdsFlag) << c.doc;
    EXPECT_TRUE(ads->showCustomNativeAdsFlag) << c.doc;
    if (!c.logged.empty()) { EXPECT_TRUE(mentions(c.logged)) << c.doc; }
  }
  // A server that is gone, and no network at all.
  sl::Log::clear();
  // A full address that refuses connections takes the place of the path; the flags are still on
  // from the last case.
  download(sl::test::refusedUrl("/ads/flags.json?t="));
  EXPECT_TRUE(ads->showAdsFlag);
  EXPECT_TRUE(mentions("127.0.0.1"));
  sl::App::setReachabilityOverride(false);
  std::size_t before = asked.size();
  download();
  // The server is still up and its last document names only another game, so the unchanged request
  // count is the real proof here, not the flag.
  EXPECT_EQ(asked.size(), before) << "no request without a network";
  EXPECT_TRUE(ads->showAdsFlag);
}

}  // namespace
}  // namespace adsgame::test
