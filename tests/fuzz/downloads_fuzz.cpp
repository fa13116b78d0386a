// Fuzz target: what the downloads do with a body. Each input is a document
// as the ad configuration or the promotion feed would serve it: the ad
// configuration's brace scanner cuts it into entries, each entry is read as
// an ad-flag record, and the whole body is read as the feed's and the
// promotion's records. The scanner must cut only whole entries inside the
// text, or refuse; the records must fill or report an error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/ads_to_show_flag_struct.h"
#include "ads/show_ads_flag_server_download.h"
#include "promotion/feed_records.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ShowAdsFlag_ServerDownload reader;
  if (reader.ParseJsonToArrays(text)) {
    check(reader.initialAndFinalIndices.size() == reader.jsonAdIdsForGames.size());
    for (std::size_t i = 0; i < reader.jsonAdIdsForGames.size(); ++i) {
      const auto& p = reader.initialAndFinalIndices[i];
      const std::string& entry = reader.jsonAdIdsForGames[i];
      check(p.GetStartIndex() >= 0 && p.GetStartIndex() <= p.GetEndIndex());
      check(static_cast<std::size_t>(p.GetEndIndex()) < size);
      check(entry.front() == '{' && entry.back() == '}');
      check(text.substr(static_cast<std::size_t>(p.GetStartIndex()), entry.size()) == entry);
      AdsToShowFlagStruct flags;
      auto r = sl::fillRecord(flags, entry);
      check(r.ok || !r.error.empty());
    }
    // With no ad manager in the process this reads every entry and applies nothing.
    reader.SettingGameAdIdsToDataBase();
  } else {
    check(reader.jsonAdIdsForGames.empty() && reader.initialAndFinalIndices.empty());
  }
  Credentials links;
  NamesAndDescription names;
  PromoCredentials promo;
  for (const sl::RecordResult& r : {sl::fillRecord(links, text), sl::fillRecord(names, text), sl::fillRecord(promo, text)})
    check(r.ok || !r.error.empty());
  return 0;
}
