#pragma once
// The documents of the promotion feed and of the promotion interstitial, as
// records filled by field name. Each response fills a fresh record, so a key
// the document lacks reads as empty.
#include <string>

#include "platform/json/record.h"

// Links document: the store links of promoted games 1 to 4.
struct Credentials {
  std::string Gameurl1, Gameurl2, Gameurl3, Gameurl4;
  static void fields(sl::RecordFields<Credentials>& f) {
    f.field("Gameurl1", &Credentials::Gameurl1)
        .field("Gameurl2", &Credentials::Gameurl2)
        .field("Gameurl3", &Credentials::Gameurl3)
        .field("Gameurl4", &Credentials::Gameurl4);
  }
};

// Names document: name and description of games 1 to 4.
struct NamesAndDescription {
  std::string GameName1, GameDesc1, GameName2, GameDesc2, GameName3, GameDesc3, GameName4, GameDesc4;
  static void fields(sl::RecordFields<NamesAndDescription>& f) {
    f.field("GameName1", &NamesAndDescription::GameName1)
        .field("GameDesc1", &NamesAndDescription::GameDesc1)
        .field("GameName2", &NamesAndDescription::GameName2)
        .field("GameDesc2", &NamesAndDescription::GameDesc2)
        .field("GameName3", &NamesAndDescription::GameName3)
        .field("GameDesc3", &NamesAndDescription::GameDesc3)
        .field("GameName4", &NamesAndDescription::GameName4)
        .field("GameDesc4", &NamesAndDescription::GameDesc4);
  }
};

// Promotion interstitial document: the two promoted games.
struct PromoCredentials {
  std::string FirstGameBundleID, Gameurl1, Gameurl2;
  static void fields(sl::RecordFields<PromoCredentials>& f) {
    f.field("FirstGameBundleID", &PromoCredentials::FirstGameBundleID)
        .field("Gameurl1", &PromoCredentials::Gameurl1)
        .field("Gameurl2", &PromoCredentials::Gameurl2);
  }
};
