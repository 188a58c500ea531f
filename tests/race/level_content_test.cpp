// The game's own level files, as shipped in the content folder: each names a theme the game
// has and uses only prop types a builder is registered for, so no level silently plays bare or
// with parts missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "race/ContentPaths.h"
#include "race/LevelParts.h"
#include "race/PropFactory.h"
#include "race/ThemeRegistry.h"
#include "race/hazards/HazardProps.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Prop types of an entry and of the props it carries ("moving" holds a "prop").
void CollectTypes(const json& prop, std::set<std::string>& types) {
  if (prop.contains("type")) types.insert(prop["type"].get<std::string>());
  if (prop.contains("prop")) CollectTypes(prop["prop"], types);
}

std::string ThemeName(const json& level) {
  if (!level.contains("theme")) return "";
  const json& theme = level["theme"];
  if (theme.is_string()) return theme.get<std::string>();
  return theme.is_object() ? theme.value("name", std::string()) : std::string();
}

}  // namespace

TEST(LevelContent, EveryLevelNamesAKnownThemeAndRegisteredProps) {
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
  const std::string dir = race::LevelsDir();
  ASSERT_FALSE(dir.empty()) << "no content folder found";
  int files = 0;
  std::set<std::string> themesUsed;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    const json level = json::parse(in, nullptr, false, true);
    ASSERT_TRUE(level.is_object()) << "does not parse";
    const std::string theme = ThemeName(level);
    EXPECT_NE(race::ThemeRegistry::Find(theme), nullptr)
        << "theme \"" << theme << "\" is not one of " << race::ThemeRegistry::NameList();
    themesUsed.insert(theme);
    std::set<std::string> types;
    for (const json& prop : level.value("props", json::array())) CollectTypes(prop, types);
    for (const std::string& type : types)
      EXPECT_TRUE(race::PropFactory::Has(type)) << "prop type \"" << type << "\" has no builder";
  }
  EXPECT_GE(files, 10);
  EXPECT_GE(themesUsed.size(), 3u) << "the levels change look as a player goes on";
}

// Every theme can be drawn and heard: its colours read, its scenery is known and it names a
// race track.
TEST(LevelContent, EveryThemeIsComplete) {
  std::set<std::string> names;
  for (const race::LevelTheme& t : race::ThemeRegistry::All()) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(names.insert(t.name).second) << "named twice";
    EXPECT_GE(t.path.size(), 2u);
    for (const std::string& colour : t.path) EXPECT_EQ(colour.size(), 7u) << colour;
    for (const std::string* colour :
         {&t.side, &t.step, &t.accent, &t.water, &t.skyTop, &t.skyHorizon, &t.fog, &t.mapColor})
      EXPECT_TRUE(colour->size() == 7 && (*colour)[0] == '#') << *colour;
    EXPECT_LT(t.fogStart, t.fogEnd);
    EXPECT_TRUE(race::ThemeRegistry::IsSceneryKind(t.scenery)) << t.scenery;
    EXPECT_TRUE(t.music == "race1" || t.music == "race2") << t.music;
  }
  EXPECT_EQ(names, (std::set<std::string>{"meadow", "beach", "snow", "volcano", "candy"}));
}
