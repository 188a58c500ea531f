// The level validator over every level of the game, as tools/level_validator runs it: levels in
// order from a fresh save (levels 1 and 2 with their tutorial course), then levels 1 and 2 again
// with the tutorial finished. Each must meet the authoring contract, the good player must finish
// first or second, and every computer runner must reach the end in time.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "progress/PreferenceFlags.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "race/LevelValidator.h"
#include "validator_session.h"

namespace {
// The walk over every level takes about a minute; a line per level shows it moving (ctest -V,
// or the test program run directly).
void Progress(const std::string& what, const race::RaceReport& r) {
  std::fprintf(stderr, "level validator: %s %s\n", what.c_str(), r.passed() ? "passed" : "FAILED");
}
}  // namespace

TEST(LevelValidator, EveryLevelIsWinnableAndMeetsTheContract) {
  race_test::RaceSession s;
  s.engine.LoadSceneNow("Game");
  const int count = race::LoadedLevelCount();
  ASSERT_GE(count, 9);
  race::ValidatorSettings settings;
  bool bonus = false;
  for (int level = 1; level <= count; ++level) {
    const race::RaceReport r = race::ValidateLevel(s.engine, level, settings);
    Progress("level " + std::to_string(level) + " of " + std::to_string(count), r);
    EXPECT_TRUE(r.passed()) << r.Summary();
    EXPECT_EQ(r.level, level);
    bonus = bonus || r.bonus;
  }
  EXPECT_TRUE(bonus) << "one layout is a bonus level";
  PreferenceFlags::SetFlag("helpsFinished", true);
  for (int level : {1, 2}) {
    const race::RaceReport r = race::ValidateLevel(s.engine, level, settings);
    Progress("level " + std::to_string(level) + " with the tutorial finished", r);
    EXPECT_TRUE(r.passed()) << "tutorial finished: " << r.Summary();
  }
}

// The validator itself: a layout that breaks the contract is reported, line by line.
TEST(LevelValidator, ContractCheckNamesWhatIsWrong) {
  race_test::RaceSession s;
  eng::Prefs::SetInt("challangesDone", 3);
  s.engine.LoadSceneNow("Game");
  eng::GameObject& layout = BaseGame::GameManager::currentLevel->gameObject();
  EXPECT_TRUE(race::CheckLayoutContract(layout, 3).empty());
  // a stray tutorial block outside levels 1 and 2, and a podium too few
  eng::GameObject::Create("HelpObj", &layout);
  BaseGame::GameManager::currentLevel->endPodiums.pop_back();
  const auto problems = race::CheckLayoutContract(layout, 3);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("three podiums"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("tutorial objects"), std::string::npos) << problems[1];
}
