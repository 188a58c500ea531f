#pragma once
// The ad network's build settings: the unit id of each format (production and the network's test
// units), the targeting keyword, the developer's test device and whether test adverts are used.
// Built-in defaults; the "ads" object of content/services.json may override each of them.

#include <string>

#include <nlohmann/json_fwd.hpp>

struct AdUnitIds {
  std::string banner;
  std::string interstitial;
  std::string interstitialOnlyText;
  std::string rewardedInterstitial;
  std::string rewarded;
  std::string openAd;
};

struct AdSettings {
  AdUnitIds production{
      "ca-app-pub-7604321905812231/1837465920", "ca-app-pub-7604321905812231/5529174836",
      "ca-app-pub-7604321905812231/8813402571", "ca-app-pub-7604321905812231/3391756204",
      "ca-app-pub-7604321905812231/6140928357", "ca-app-pub-7604321905812231/9276531048"};
  /// The network's published test units; test mode uses those of the banner, interstitial,
  /// rewarded video and app-open formats.
  AdUnitIds test{
      "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712", "", "",
      "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/9257395921"};
  /// The single keyword put on every ad request.
  std::string keyword = "racing game";
  /// The developer's phone (32 upper-case hexadecimal digits) that always gets test adverts.
  std::string testDeviceId = "5F3A9C1E7B2D4F6A8C0E1B3D5F7A9C2E";
  /// Test mode: the four test units replace the production ones.
  bool useTestAds = true;
  /// Adapter name of the additional mediation network started at initialisation; empty: none.
  std::string mediationAdapter;

  /// Takes the valid members of an "ads" object; invalid ones keep their value (logged).
  void Apply(const nlohmann::json& ads);
  /// The settings of content/services.json's "ads" object over the defaults.
  static AdSettings FromContent();
};
