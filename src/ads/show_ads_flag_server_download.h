#pragma once
// ShowAdsFlag_ServerDownload: downloads the remote ad configuration once,
// before its first frame, cuts the document into entries with a brace
// scanner, reads each into an AdsToShowFlagStruct and copies the display
// flags of this application's entry into the ad manager. An entry whose
// version is the running version turns both flags off; when several entries
// are for this application, the last one decides. Nothing is stored.
//
// The scanner expects one outer object whose entries are flat objects with
// no braces inside strings. A document it cannot cut (an entry without its
// closing brace, a closing brace before an entry's opening one) or an entry
// that is not a JSON object changes no flag.
#include <string>
#include <string_view>
#include <vector>

#include "ads/json_string_initial_and_final_index.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

class ShowAdsFlag_ServerDownload : public sl::Behaviour {
 public:
  // The configuration's address without the time suffix: a path under the
  // studio's services ("ads/flags.json?t=") or a full web address.
  std::string serverUrlForLinks;
  std::vector<JsonStringInitialAndFinalIndex> initialAndFinalIndices;
  std::vector<std::string> jsonAdIdsForGames;

  void onFirstFrame() override;

  // Whole seconds since 1970-01-01 UTC in decimal (64-bit, so it stays
  // right past 2038).
  static std::string getUTCTime();
  sl::Routine ReadJsonDataForAdIds();
  // Fills the index pairs and the entry texts. False (and nothing cut) when
  // the document does not have the shape above.
  bool ParseJsonToArrays(std::string_view response);
  // Reads every entry, then applies this application's to the ad manager.
  // False, with no flag changed, when an entry is not a JSON object.
  bool SettingGameAdIdsToDataBase();

  static void describe(sl::TypeBuilder<ShowAdsFlag_ServerDownload>& t);
};
