#pragma once
// The publisher's settings record for this game, as the settings server sends it (member names
// are the JSON member names), and the holder the response is parsed into.

#include <string>
#include <tuple>

#include "progress/DataFields.h"

struct QorBasicGameSettingsData {
  int sno = 0;
  /// 0 disables every advert.
  int adsVisibility = 0;
  std::string packageName;
  std::string bigAd;
  std::string smallAd;
  std::string featureAd;
  std::string exitAd;
  /// Package ids separated by "|".
  std::string moregamesAd;
  std::string disableAdsVersions;
  /// Minimum gap between interstitials, whole seconds.
  int delayInAds = 0;
  int adsNetworkPriority = 0;

  static constexpr auto fields = std::tuple{
      data::Field{"sno", &QorBasicGameSettingsData::sno},
      data::Field{"adsVisibility", &QorBasicGameSettingsData::adsVisibility},
      data::Field{"packageName", &QorBasicGameSettingsData::packageName},
      data::Field{"bigAd", &QorBasicGameSettingsData::bigAd},
      data::Field{"smallAd", &QorBasicGameSettingsData::smallAd},
      data::Field{"featureAd", &QorBasicGameSettingsData::featureAd},
      data::Field{"exitAd", &QorBasicGameSettingsData::exitAd},
      data::Field{"moregamesAd", &QorBasicGameSettingsData::moregamesAd},
      data::Field{"disableAdsVersions", &QorBasicGameSettingsData::disableAdsVersions},
      data::Field{"delayInAds", &QorBasicGameSettingsData::delayInAds},
      data::Field{"adsNetworkPriority", &QorBasicGameSettingsData::adsNetworkPriority},
  };
};

/// Order of the two ad networks; with one network both behave the same.
enum class priorityType : int { first = 0, second = 1 };

/// What the settings response is read into.
struct QorBasicGameSettings {
  QorBasicGameSettingsData basicSettings;
  static constexpr auto fields =
      std::tuple{data::Field{"basicSettings", &QorBasicGameSettings::basicSettings}};
};
