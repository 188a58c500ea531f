// A race takes the look of its level's theme: sky and fog when its layout is switched on, and
// the theme's own scenery beside the route; the next level of another theme replaces them.

#include <fstream>
#include <string>

#include "RaceFixture.h"
#include "engine/render/Light.h"
#include "race/Level.h"
#include "race/ThemeRegistry.h"
#include "support/LevelFolder.h"

namespace {

class ThemeLook : public RaceFixture {};

int CountNamed(const eng::GameObject& root, const std::string& name) {
  int n = root.Name() == name;
  for (const auto& child : root.children()) n += CountNamed(*child, name);
  return n;
}

TEST_F(ThemeLook, EachLevelPlaysInItsThemesSkyFogAndScenery) {
  test::LevelFolder folder(R"("route": [{"length": 6}, {"length": 6}, {"length": 6}])", 0);
  const std::pair<const char*, const char*> levels[] = {
      {"snow", "Floe"}, {"volcano", "Spire"}, {"candy", "Balloon"}, {"beach", "Palm"}};
  int n = 0;
  for (const auto& [theme, _] : levels) {
    ++n;
    std::ofstream(folder.root() / "levels" / ("level" + std::to_string(n) + ".json"))
        << R"({"level": )" << n << R"(, "theme": ")" << theme
        << R"(", "route": [{"length": 6}, {"length": 6}, {"length": 6}]})";
  }
  n = 0;
  for (const auto& [theme, piece] : levels) {
    SCOPED_TRACE(theme);
    StartRace(++n);
    Frame();
    const race::LevelTheme& t = *race::ThemeRegistry::Find(theme);
    const eng::RenderSettings& rs = eng::RenderSettings::Current();
    EXPECT_EQ(glm::vec4(rs.skyTop, 1), race::ParseColor(t.skyTop));
    EXPECT_EQ(glm::vec4(rs.fogColor, 1), race::ParseColor(t.fog));
    EXPECT_EQ(rs.fogStart, t.fogStart);
    EXPECT_EQ(rs.fogEnd, t.fogEnd);
    const eng::GameObject* scenery =
        BaseGame::GameManager::currentLevel->gameObject().FindChild("Scenery");
    ASSERT_NE(scenery, nullptr);
    EXPECT_GT(CountNamed(*scenery, piece), 0) << "the theme's own scenery";
  }
}

}  // namespace
