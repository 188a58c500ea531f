/*
 * Starts from built-in advert settings and overlays the "ads" object of the content file. Each
 * string passes through Take with a validator suited to its field, so a bad entry costs only
 * itself. A missing file, broken JSON or an absent object leaves the defaults whole.
 */
#include "services/ads/AdSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "race/ContentPaths.h"

namespace {

// "ca-app-pub-<digits>/<digits>" (or "~<digits>" for an app id): what the network accepts.
bool IsUnitId(const std::string& id) {
  const std::string prefix = "ca-app-pub-";
  if (id.rfind(prefix, 0) != 0 || id.size() > 80) return false;
  // The digits flag covers the current number only and is reset at the separator, so both sides
  // need at least one digit. With "12/34" after the prefix, 12 permits the slash and 34 satisfies
  // the final test; "/34" fails at the slash, and a second separator fails as well.
  bool slash = false, digits = false;
  for (std::size_t i = prefix.size(); i < id.size(); ++i) {
    const char c = id[i];
    if (c == '/' || c == '~') {
      if (slash || !digits) return false;
      slash = true;
      digits = false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else {
      return false;
    }
  }
  return slash && digits;
}

// Lower-case hexadecimal letters are refused, not converted.
bool IsDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
  return true;
}

bool IsPlainText(const std::string& s, std::size_t maxSize) {
  if (s.empty() || s.size() > maxSize) return false;
  // Without the unsigned cast, UTF-8 bytes above 0x7F could be negative where char is signed and
  // be mistaken for control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

template <class Check>
void Take(const nlohmann::json& j, const char* key, std::string& into, Check valid) {
  // An absent key is normal and stays silent, while a present but unusable value is logged.
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string() && valid(it->get<std::string>()))
    into = it->get<std::string>();
  else
    eng::Log::Warning("ad settings: ignoring {} {}", key, it->dump());
}

void TakeUnits(const nlohmann::json& j, const char* key, AdUnitIds& units) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return;
  const auto unit = [](const std::string& s) { return IsUnitId(s); };
  Take(*it, "banner", units.banner, unit);
  Take(*it, "interstitial", units.interstitial, unit);
  Take(*it, "interstitialOnlyText", units.interstitialOnlyText, unit);
  Take(*it, "rewardedInterstitial", units.rewardedInterstitial, unit);
  Take(*it, "rewarded", units.rewarded, unit);
  Take(*it, "openAd", units.openAd, unit);
}

}  // namespace

void AdSettings::Apply(const nlohmann::json& ads) {
  if (!ads.is_object()) return;
  TakeUnits(ads, "units", production);
  TakeUnits(ads, "testUnits", test);
  Take(ads, "keyword", keyword, [](const std::string& s) { return IsPlainText(s, 64); });
  Take(ads, "testDeviceId", testDeviceId, IsDeviceId);
  // Empty is accepted here, unlike for the keyword, because it means no adapter.
  Take(ads, "mediationAdapter", mediationAdapter,
       [](const std::string& s) { return s.empty() || IsPlainText(s, 64); });
  // A value that is not a boolean is ignored without a log line.
  if (auto it = ads.find("useTestAds"); it != ads.end() && it->is_boolean())
    useTestAds = it->get<bool>();
}

AdSettings AdSettings::FromContent() {
  AdSettings settings;
  const std::string dir = race::ContentDir();
  if (dir.empty()) return settings;
  const std::string path = dir + "/services.json";
  if (!std::filesystem::exists(path)) return settings;
  std::ifstream in(path);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("ads")) settings.Apply(j["ads"]);
  return settings;
}
