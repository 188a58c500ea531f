// The level files: they parse, and every layout built from them meets the authoring contract
// (waypoint and piece under every path object, three podiums with standing spots, the finish
// camera point, props of known types).

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "race/ContentPaths.h"
#include "race/Layers.h"
#include "race/Level.h"
#include "race/LevelData.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"
#include "race/PropFactory.h"
#include "race/RouteHandler.h"
#include "race/hazards/HazardProps.h"
#include "ui/UiHandler.h"

TEST(LevelFiles, EveryLevelBuildsALayoutThatMeetsTheContract) {
  race::SetContentDir(PD_CONTENT_DIR);
  std::vector<std::string> errors;
  auto levels = race::LoadLevelFolder(race::LevelsDir(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_GE(levels.size(), 9u);
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
  // The next-level action after a bonus trigger level starts a timed race on the next layout.
  const std::vector<int> triggers = BaseGame::UiHandler().bonusTriggerLevels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& d = levels[i];
    EXPECT_EQ(d.level, static_cast<int>(i) + 1) << d.sourcePath;
    const bool afterTrigger =
        std::find(triggers.begin(), triggers.end(), d.level - 1) != triggers.end();
    EXPECT_EQ(d.isBonusLevel, afterTrigger) << d.sourcePath << ": bonus layouts follow triggers";
    if (d.isBonusLevel) {
      EXPECT_GT(d.bonusSeconds, 0) << d.sourcePath << ": a timed race needs its seconds";
      EXPECT_FALSE(d.boss) << d.sourcePath;
    }
    for (const auto& p : d.props) EXPECT_TRUE(race::PropFactory::Has(p.type)) << p.type;
    eng::Engine engine;
    eng::GameObject& root = race::BuildLevelLayout(d, nullptr);
    auto* level = root.GetComponent<race::Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->_route);
    EXPECT_EQ(root.GetComponentInChildren<race::RouteHandler>(), level->_route.Get());
    const auto& route = *level->_route;
    EXPECT_GE(route.Count(), 3) << d.sourcePath;
    for (int k = 0; k < route.Count(); ++k) {
      ASSERT_GE(route.pathObjects[k]->childCount(), 2u);
      EXPECT_EQ(route.pathObjects[k]->GetChild(0).gameObject().Name(), "Waypoint");
      EXPECT_EQ(route.pathObjects[k]->GetChild(1).gameObject().Name(), "Piece");
      EXPECT_FLOAT_EQ(route.Piece(k)->localScale().x, 0.79f);
    }
    ASSERT_EQ(level->endPodiums.size(), 3u);
    for (auto& podium : level->endPodiums) EXPECT_GE(podium->transform().childCount(), 1u);
    EXPECT_TRUE(level->endCamPos);
    EXPECT_LT(level->failTriggerDepth, 0);
  }
}

TEST(LevelFiles, BossMarkAndBonusSecondsReachTheLayout) {
  race::LevelData d;
  std::string error;
  ASSERT_TRUE(race::ParseLevel(R"({"level": 11, "isBonusLevel": true, "bonusSeconds": 25,
      "boss": true, "route": [{"length": 4}, {"length": 4}]})",
                               d, error))
      << error;
  EXPECT_TRUE(d.boss);
  eng::Engine engine;
  race::RegisterBuiltinProps();
  const auto* level = race::BuildLevelLayout(d, nullptr).GetComponent<race::Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->bonusSeconds, 25);
  race::LevelData plain;
  ASSERT_TRUE(race::ParseLevel(R"({"route": [{"length": 4}, {"length": 4}]})", plain, error));
  EXPECT_FALSE(plain.boss);
  EXPECT_EQ(plain.bonusSeconds, 0) << "none: the race timer's own count-down";
}

TEST(LevelFiles, BadFilesAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {R"({"route": [{"length": 4}]})", "at least two pieces"},
      {R"({"route": [{"length": 4}, {"length": 4}], "props": [{"type": "coin", "at": 5}]})",
       "outside the route"},
      {R"({"route": [{"length": 4}, {"length": 4}], "props": [{"at": 1}]})", "type"},
  };
  for (const auto& c : cases) {
    race::LevelData d;
    std::string error;
    EXPECT_FALSE(race::ParseLevel(c.text, d, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A pulsing tile shrinks towards its centre and grows back: where its edge was there is no
// footing at its smallest, its top stays level the whole time, and a tile that starts small
// takes its turn half a cycle later.
TEST(LevelLayout, APulsingTileShrinksTowardsItsCentreAndGrowsBackWithItsTopLevel) {
  eng::Engine engine;
  engine.AddSystem<eng::PhysicsSystem>();
  engine.AddSystem<eng::TweenSystem>();
  race::LevelData d;
  std::string error;
  ASSERT_TRUE(race::ParseLevel(R"({"route": [{"length": 4},
      {"length": 2, "gap": 1, "thickness": 0.5, "pulse": {"scale": 0.4, "duration": 1}},
      {"length": 2, "gap": 1, "thickness": 0.5,
       "pulse": {"scale": 0.4, "duration": 1, "startSmall": true}},
      {"length": 4, "gap": 1}]})",
                               d, error))
      << error;
  race::BuildLevelLayout(d, nullptr);
  // the tiles' centres stand at z 6 and 9, each 2 long at full size, 0.8 at their smallest
  auto footing = [](float z) {
    eng::RaycastHit hit;
    const bool found =
        eng::Physics::Raycast({0, 1, z}, {0, -1, 0}, 3, hit, race::MaskOf(race::kStepLayer));
    return found ? hit.point.y : -9.0f;
  };
  struct Moment {
    float at;                    // seconds from the start
    bool firstFull, secondFull;  // footing near the tiles' far edges
  } moments[] = {{0.02f, true, false}, {1.02f, false, true}, {2.02f, true, false}};
  float now = 0;
  for (const Moment& m : moments) {
    for (; now < m.at; now += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
    SCOPED_TRACE(m.at);
    EXPECT_EQ(footing(6.9f) > -1, m.firstFull);
    EXPECT_EQ(footing(9.9f) > -1, m.secondFull);
    for (float z : {6.0f, 6.3f, 9.0f, 9.3f}) EXPECT_NEAR(footing(z), 0.0f, 0.02f) << z;
  }
}
