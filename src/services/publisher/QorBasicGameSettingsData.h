#pragma once
// The publisher's settings record for this game, as the settings server sends it (member names
// are the JSON member names).

#include <string>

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
};
