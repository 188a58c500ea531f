// The level state: the map position for a number of open levels, the advance and reset rules of
// the stored counter, and the level map scene with three open levels.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "race/ContentPaths.h"
#include "scenes/FlowScenes.h"

namespace {

// Checks level progress from the bare arithmetic up to the built map scene. The stored counter of
// open levels drives everything: it sets which buttons can be pressed and where the slider ends
// up. The handler keeps copies in static members, so the fixture restores them after each test
// along with closing the in-memory store.
class LevelSelection : public ::testing::Test {
 protected:
  LevelSelection() { eng::Prefs::OpenInMemory(); }
  ~LevelSelection() override {
    eng::Prefs::Close();
    LevelSelectionHandler::currentLevel = 1;
    LevelSelectionHandler::unlockedLevels = 0;
  }
};

TEST_F(LevelSelection, TheMapMoves384UnitsLeftPerOpenLevel) {
  // Each x is 3244 - 384 * open, for example 3244 - 1152 = 2092 for three levels. Ten levels take
  // it below zero, so there is no clamp there.
  const std::pair<int, float> cases[] = {{0, 3244}, {1, 2860}, {3, 2092}, {10, -596}};
  for (auto [open, x] : cases) EXPECT_FLOAT_EQ(LevelSelectionHandler::SliderX(open), x) << open;
}

TEST_F(LevelSelection, AnAdvanceOpensOneLevelNeverPastTheLast) {
  struct Case {
    int stored, current, levels, expected;
  } cases[] = {{3, 3, 10, 4}, {1, 1, 10, 2}, {10, 10, 10, 10}, {5, 2, 10, 5}};
  // Finishing the newest level opens the next, 3 to 4. The last level stays at 10, and replaying
  // level 2 with 5 open changes nothing.
  for (const Case& c : cases) {
    eng::Prefs::SetInt(GameEnums::levelsCompleted, c.stored);
    LevelSelectionHandler::currentLevel = c.current;
    EXPECT_EQ(LevelSelectionHandler::AdvanceLevel(c.levels), c.expected) << c.stored;
    EXPECT_EQ(eng::Prefs::GetInt(GameEnums::levelsCompleted), c.expected);
    EXPECT_EQ(LevelSelectionHandler::unlockedLevels, c.expected);
  }
  LevelSelectionHandler::ResetLevels();
  EXPECT_EQ(eng::Prefs::GetInt(GameEnums::levelsCompleted), 1);
  // The reset leaves the two apart: the store goes to 1 while the member in memory goes to 0.
  EXPECT_EQ(LevelSelectionHandler::unlockedLevels, 0);
}

TEST_F(LevelSelection, TheMapOpensTheStoredLevelsAndCentresTheLastOneASecondLater) {
  race::SetContentDir(PD_CONTENT_DIR);
  eng::Prefs::SetInt(GameEnums::levelsCompleted, 3);
  eng::Engine engine;
  engine.RegisterScene("SetLevel", 3, scenes::BuildSetLevelScene);
  engine.LoadSceneNow("SetLevel");
  engine.Frame(1.0f / 60);
  LevelSelectionHandler& map = *LevelSelectionHandler::Instance;
  // At least one button past the three open ones is needed, or the locked state would go untested.
  ASSERT_GE(map.lvlButtons.size(), 4u);
  for (std::size_t i = 0; i < map.lvlButtons.size(); ++i) {
    eng::GameObject& b = map.lvlButtons[i]->gameObject();
    const bool open = i < 3;
    EXPECT_EQ(map.lvlButtons[i]->interactable(), open) << i;
    EXPECT_EQ(b.FindChild("lock")->activeSelf(), !open) << i;
    EXPECT_EQ(b.FindChild("select")->activeSelf(), open) << i;
    EXPECT_EQ(b.FindPath("names/lName")->GetComponent<eng::ui::Text>()->text(),
              "Level " + std::to_string(i + 1));
  }
  const float start = map.levelSlider->anchoredPosition().x;
  // With the frame above this makes 51 frames, or 0.85 s; the 15 further down bring it to 66, or
  // 1.1 s, just past the one-second delay.
  for (int i = 0; i < 50; ++i) engine.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(map.levelSlider->anchoredPosition().x, start) << "not before a second";
  for (int i = 0; i < 15; ++i) engine.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(map.levelSlider->anchoredPosition().x, 2092);
  race::SetContentDir("");
}

}  // namespace
