#pragma once
// Addresses the publisher services open: the store's details page, the video channel, the
// privacy policy and the other games the level map advertises. Defaults are built in;
// content/services.json may override any of them (a missing or malformed file keeps the defaults,
// with one log line).

#include <string>
#include <vector>

struct ServiceSettings {
  /// Scheme and host of the store; the details page is this + "/store/apps/details?id=" + id.
  std::string storeHost = "https://play.google.com";
  /// The publisher's video channel (the subscribe link adds "?sub_confirmation=1").
  std::string videoChannel = "https://www.youtube.com/@podiumdashgames";
  /// The privacy policy page the settings page links to.
  std::string privacyPolicy = "https://www.podiumdash.com/privacy";
  /// Package ids of the publisher's other games shown on the level map, in order.
  std::vector<std::string> otherGames = {"com.podiumdash.skyhopper", "com.podiumdash.tinytrack",
                                         "com.podiumdash.bubblebounce"};

  /// Base of the publisher's settings, games-list and picture addresses, ending with "/"; empty:
  /// no publisher server, the game plays on its defaults. Set by --service-base.
  std::string serviceBase;
  /// The base came from the command line; the content file does not replace it.
  bool serviceBaseFromCommandLine = false;

  /// The store's details-page address without the id: host + "/store/apps/details?id=".
  std::string StoreDetailsUrl() const { return storeHost + "/store/apps/details?id="; }

  /// The settings of this run.
  static ServiceSettings& Get();
  /// Back to the built-in defaults (test set-up).
  static void ResetState() { Get() = ServiceSettings{}; }
  /// Reads overrides from a JSON file; false (defaults kept) when it is missing or malformed.
  static bool Load(const std::string& path);
  /// Reads content/services.json when the content folder has one.
  static void LoadFromContent();
  /// Takes a service base (https, or http to this machine); false when it is refused.
  static bool SetServiceBase(std::string base, bool fromCommandLine);
};
