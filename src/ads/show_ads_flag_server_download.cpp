/*
 * Fetches a JSON text over the web and turns it into two switches of the ad manager. A routine
 * started on the first frame downloads the text, ParseJsonToArrays cuts it into jsonAdIdsForGames,
 * and SettingGameAdIdsToDataBase parses those pieces and writes the flags. Each stage runs only if
 * the one before it succeeded, so a failure on the way leaves the flags as they were.
 */
#include "ads/show_ads_flag_server_download.h"

#include <limits>

#include "ads/ads_to_show_flag_struct.h"
#include "ads/zarvo_ads_manager.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/web/services.h"
#include "platform/web/web_request.h"

void ShowAdsFlag_ServerDownload::onFirstFrame() { startRoutine(ReadJsonDataForAdIds()); }

std::string ShowAdsFlag_ServerDownload::getUTCTime() {
  const std::int64_t s = sl::App::unixSeconds();
  return std::to_string(s < 0 ? 0 : s);
}

sl::Routine ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
  // Offline, the routine ends after one frame and does not try again.
  if (!sl::App::internetReachable()) {
    co_await sl::nextFrame();
    co_return;
  }
  sl::WebRequestOptions o;
  o.expectContinue = false;
  const std::string base = sl::Services::address(serverUrlForLinks);
  // The seconds make the address differ from run to run, so a cached older answer does not match
  // it. An empty base gets no suffix.
  auto req = sl::WebRequest::get(base.empty() ? base : base + getUTCTime(), o);
  co_await sl::waitFor(req);
  if (req->networkError() || req->httpError()) {
    sl::Log::info(req->error());
    co_return;
  }
  if (!ParseJsonToArrays(req->text())) {
    sl::Log::info("ad configuration: the document's entries cannot be cut out; the ad flags stay as they were");
    co_return;
  }
  SettingGameAdIdsToDataBase();
}

// Pairs the k-th opening brace after the outer one with the k-th closing brace. In {"a":{},"b":{}}
// the entries open at 5 and 12 and close at 6 and 13; the outer brace at 14 finds no pair left and
// is ignored. A text with no entries succeeds with an empty list.
bool ShowAdsFlag_ServerDownload::ParseJsonToArrays(std::string_view t) {
  // Indices are kept in 32-bit fields: a document past that is not cut.
  if (t.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const std::size_t firstOpen = t.find('{');
  const std::size_t s = firstOpen == std::string_view::npos ? 0 : firstOpen + 1;
  std::vector<JsonStringInitialAndFinalIndex> pairs;
  for (std::size_t i = s; i < t.size(); ++i)
    if (t[i] == '{') pairs.emplace_back(static_cast<int>(i), 0);
  std::size_t k = 0;
  const std::size_t firstClose = t.find('}');
  if (firstClose != std::string_view::npos)
    for (std::size_t j = firstClose; j < t.size(); ++j)
      if (t[j] == '}' && k < pairs.size()) pairs[k++].SetEndIndex(static_cast<int>(j));
  // Every entry needs its own closing brace after its opening one; cutting
  // anything else would read outside the entry (or the text).
  if (k < pairs.size()) return false;
  for (const auto& p : pairs)
    if (p.GetEndIndex() < p.GetStartIndex()) return false;
  std::vector<std::string> texts;
  texts.reserve(pairs.size());
  for (const auto& p : pairs)
    texts.emplace_back(t.substr(static_cast<std::size_t>(p.GetStartIndex()),
                                static_cast<std::size_t>(p.GetEndIndex() - p.GetStartIndex() + 1)));
  initialAndFinalIndices.insert(initialAndFinalIndices.end(), pairs.begin(), pairs.end());
  jsonAdIdsForGames = std::move(texts);
  return true;
}

bool ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBase() {
  // All entries are parsed before the manager is touched, so a bad third entry cannot leave the
  // first two applied.
  std::vector<AdsToShowFlagStruct> entries(jsonAdIdsForGames.size());
  for (std::size_t i = 0; i < jsonAdIdsForGames.size(); ++i) {
    if (auto r = sl::fillRecord(entries[i], jsonAdIdsForGames[i]); !r) {
      sl::Log::info("ad configuration: entry " + std::to_string(i + 1) + " " + r.error +
                    "; the ad flags stay as they were");
      return false;
    }
  }
  Zarvo_AdsManager* ads = Zarvo_AdsManager::Instance();
  if (!ads) return true;
  const std::string& id = sl::App::identifier();
  const std::string& version = sl::App::version();
  for (const auto& e : entries) {
    if (e.BundleId != id) continue;
    ads->showAdsFlag = e.ShowAdsFlag;
    ads->showCustomNativeAdsFlag = e.ShowCustomNativeAdsFlag;
    // An entry for version "1.4" with both flags true still ends as false in a running 1.4, and
    // stays true in 1.5.
    if (version == e.BundleVersionCode) {
      ads->showAdsFlag = false;
      ads->showCustomNativeAdsFlag = false;
    }
  }
  return true;
}

void ShowAdsFlag_ServerDownload::describe(sl::TypeBuilder<ShowAdsFlag_ServerDownload>& t) {
  t.field("serverUrlForLinks", &ShowAdsFlag_ServerDownload::serverUrlForLinks);
}
