#pragma once
// What the local publisher server answers from: the settings row and the games list read from
// content/publisher/ (settings.json, games.json).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace publisher {

struct GameEntry {
  int sno = 0;
  std::string packageName;
  std::string appStoreId;
  std::string title;
  std::string colour = "#3a8dde";  // picture background, "#rrggbb"
  std::string accent = "#ffffff";  // picture text and shapes
};

struct PublisherContent {
  /// The settings row exactly as the table holds it.
  nlohmann::json settingsRow = nlohmann::json::object();
  std::vector<GameEntry> games;

  /// Reads settings.json and games.json from the folder; nullopt (with a message on stderr)
  /// when either is missing or malformed.
  static std::optional<PublisherContent> Load(const std::string& folder);
  const GameEntry* Find(const std::string& packageName) const;
};

}  // namespace publisher
