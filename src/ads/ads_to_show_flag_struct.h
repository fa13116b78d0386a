#pragma once
// One entry of the remote ad configuration, filled by field name: which
// application it is for, its two display flags and the version for which
// both flags are off. A field the entry lacks keeps its default.
#include <string>

#include "platform/json/record.h"

struct AdsToShowFlagStruct {
  std::string BundleId;
  bool ShowAdsFlag = false;
  bool ShowCustomNativeAdsFlag = false;
  std::string BundleVersionCode;

  static void fields(sl::RecordFields<AdsToShowFlagStruct>& f) {
    f.field("BundleId", &AdsToShowFlagStruct::BundleId)
        .field("ShowAdsFlag", &AdsToShowFlagStruct::ShowAdsFlag)
        .field("ShowCustomNativeAdsFlag", &AdsToShowFlagStruct::ShowCustomNativeAdsFlag)
        .field("BundleVersionCode", &AdsToShowFlagStruct::BundleVersionCode);
  }
};
