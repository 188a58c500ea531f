#include "services/ServiceSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform.h"
#include "race/ContentPaths.h"

namespace {

// Only addresses the platform would open are taken; anything else keeps the default.
void TakeAddress(const nlohmann::json& j, const char* key, std::string& into) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return;
  const std::string value = it->get<std::string>();
  if (eng::IsAllowedURL(value))
    into = value;
  else
    eng::Log::Warning("services settings: ignoring {} \"{}\"", key, value);
}

bool IsPackageId(const std::string& id) {
  if (id.empty() || id.size() > 200) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
  return true;
}

}  // namespace

ServiceSettings& ServiceSettings::Get() {
  static ServiceSettings settings;
  return settings;
}

bool ServiceSettings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    eng::Log::Warning("services settings: {} is not a JSON object, defaults kept", path);
    return false;
  }
  ServiceSettings& s = Get();
  TakeAddress(j, "storeHost", s.storeHost);
  TakeAddress(j, "videoChannel", s.videoChannel);
  TakeAddress(j, "privacyPolicy", s.privacyPolicy);
  if (auto it = j.find("otherGames"); it != j.end() && it->is_array()) {
    std::vector<std::string> ids;
    for (const auto& id : *it)
      if (id.is_string() && IsPackageId(id.get<std::string>()))
        ids.push_back(id.get<std::string>());
    if (!ids.empty()) s.otherGames = std::move(ids);
  }
  return true;
}

void ServiceSettings::LoadFromContent() {
  const std::string dir = race::ContentDir();
  if (dir.empty()) return;
  const std::string path = dir + "/services.json";
  if (std::filesystem::exists(path)) Load(path);
}
