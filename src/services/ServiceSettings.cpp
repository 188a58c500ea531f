/*
 * Fills one process-wide settings object from an optional JSON file and from an explicitly
 * supplied service base. Each value is checked before it replaces a default, so one bad entry does
 * not discard the others.
 */
#include "services/ServiceSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform.h"
#include "race/ContentPaths.h"
#include "services/publisher/PackageId.h"

namespace {

// Only addresses the platform would open are taken; anything else keeps the default.
void TakeAddress(const nlohmann::json& j, const char* key, std::string& into) {
  // A missing key or a non-string value is skipped silently; only a refused address is logged.
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return;
  const std::string value = it->get<std::string>();
  if (eng::IsAllowedURL(value))
    into = value;
  else
    eng::Log::Warning("services settings: ignoring {} \"{}\"", key, value);
}

}  // namespace

ServiceSettings& ServiceSettings::Get() {
  static ServiceSettings settings;
  return settings;
}

bool ServiceSettings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  // Passing false turns parse exceptions off. Broken JSON then yields a discarded value, which
  // fails the object check below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    eng::Log::Warning("services settings: {} is not a JSON object, defaults kept", path);
    return false;
  }
  ServiceSettings& s = Get();
  TakeAddress(j, "storeHost", s.storeHost);
  TakeAddress(j, "videoChannel", s.videoChannel);
  TakeAddress(j, "privacyPolicy", s.privacyPolicy);
  // A base from the command line wins whichever source is read first: this test blocks the file,
  // and a later command-line call simply overwrites.
  if (auto it = j.find("serviceBase");
      it != j.end() && it->is_string() && !s.serviceBaseFromCommandLine)
    SetServiceBase(it->get<std::string>(), false);
  if (auto it = j.find("otherGames"); it != j.end() && it->is_array()) {
    std::vector<std::string> ids;
    for (const auto& id : *it)
      if (id.is_string() && LooksLikePackageId(id.get<std::string>()))
        ids.push_back(id.get<std::string>());
    // Invalid ids are dropped one by one, and the built-in list stays if none remain.
    if (!ids.empty()) s.otherGames = std::move(ids);
  }
  return true;
}

bool ServiceSettings::SetServiceBase(std::string base, bool fromCommandLine) {
  // The slash is added before the check, so the address tested is the one stored. An empty base
  // skips both steps and clears the setting.
  if (!base.empty() && base.back() != '/') base += '/';
  if (!base.empty() && !eng::IsPermittedRequestUrl(base)) {
    eng::Log::Error(
        "services settings: refused service base \"{}\" (https, or http to this "
        "machine)",
        base);
    return false;
  }
  ServiceSettings& s = Get();
  s.serviceBase = std::move(base);
  s.serviceBaseFromCommandLine = fromCommandLine;
  return true;
}

void ServiceSettings::LoadFromContent() {
  const std::string dir = race::ContentDir();
  if (dir.empty()) return;
  const std::string path = dir + "/services.json";
  if (std::filesystem::exists(path)) Load(path);
}
