/*
 * Turns a folder's settings.json and games.json into one settings row and a list of games, which
 * can then be searched by package name.
 */
#include "PublisherContent.h"

#include <fstream>
#include <iostream>

namespace publisher {

namespace {

std::optional<nlohmann::json> ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "publisher-server: cannot read " << path << "\n";
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value instead of a throw.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    std::cerr << "publisher-server: " << path << " is not JSON\n";
    return std::nullopt;
  }
  return j;
}

}  // namespace

std::optional<PublisherContent> PublisherContent::Load(const std::string& folder) {
  auto settings = ReadJson(folder + "/settings.json");
  auto games = ReadJson(folder + "/games.json");
  if (!settings || !games || !settings->is_object() || !games->is_array()) return std::nullopt;
  PublisherContent c;
  c.settingsRow = *settings;
  for (const auto& g : *games) {
    if (!g.is_object()) continue;
    GameEntry e;
    e.sno = g.value("sno", 0);
    e.packageName = g.value("packageName", "");
    e.appStoreId = g.value("appStoreId", "");
    // A game without a title is shown under its package name, so packageName has to be read first.
    e.title = g.value("title", e.packageName);
    e.colour = g.value("colour", e.colour);
    e.accent = g.value("accent", e.accent);
    if (!e.packageName.empty()) c.games.push_back(std::move(e));
  }
  return c;
}

// The pointer leads into games, so it lasts only until that vector changes; with duplicate names
// the first wins.
const GameEntry* PublisherContent::Find(const std::string& packageName) const {
  for (const auto& g : games)
    if (g.packageName == packageName) return &g;
  return nullptr;
}

}  // namespace publisher
