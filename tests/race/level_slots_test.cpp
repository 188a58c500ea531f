// The race scene builds only the layout it plays: levelsList keeps one entry per level file, the
// played entry is built (whatever level is stored, in range or not), the others stay empty until
// switched to, and a retry builds the same layout again. The level files are read once per engine
// unless they change.

#include <filesystem>
#include <fstream>

#include "RaceSceneTest.h"
#include "e2e/RaceFixture.h"
#include "race/ContentPaths.h"
#include "race/Level.h"
#include "race/LevelCatalog.h"
#include "race/LevelSlot.h"
#include "race/RouteHandler.h"
#include "ui/UiHandler.h"

namespace {

using BaseGame::GameManager;
using LevelSlots = RaceFixture;

int LevelFileCount() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(race::LevelsDir()))
    n += e.path().extension() == ".json";
  return n;
}

bool Built(const eng::GameObject& entry) { return entry.GetComponent<race::Level>() != nullptr; }

// Index of the only built entry, or -1 when none or several are built.
int OnlyBuiltEntry() {
  int found = -1;
  const auto& list = GameManager::Instance->levelsList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i] || !Built(*list[i])) continue;
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

TEST_F(LevelSlots, OnlyThePlayedLayoutIsBuiltForEveryStoredLevel) {
  const int files = LevelFileCount();
  ASSERT_GE(files, 3);
  struct Case {
    int stored;
    int played;
  };
  const Case cases[] = {
      {1, 1}, {3, 3}, {files - 1, files - 1}, {files, files}, {files + 1, files}, {999, files},
      {0, 1}, {-4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.stored));
    StartRace(c.stored);
    Frame();  // the runners start on the route
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(static_cast<int>(gm.levelsList.size()), files);
    EXPECT_EQ(BaseGame::UiHandler::LevelCount(), files);
    EXPECT_EQ(gm.PlayedLevel(), c.played);
    ASSERT_EQ(OnlyBuiltEntry(), c.played - 1);
    const eng::GameObject& layout = *gm.levelsList[c.played - 1];
    EXPECT_TRUE(layout.activeSelf());
    ASSERT_TRUE(GameManager::currentLevel);
    EXPECT_EQ(&GameManager::currentLevel->gameObject(), &layout);
    ASSERT_TRUE(GameManager::currentRoute);
    EXPECT_EQ(GameManager::currentLevel->_route.Get(), GameManager::currentRoute.Get());
    EXPECT_EQ(User()._rHandler.Get(), GameManager::currentRoute.Get());
    for (std::size_t i = 0; i < gm.levelsList.size(); ++i) {
      if (static_cast<int>(i) == c.played - 1) continue;
      EXPECT_FALSE(gm.levelsList[i]->activeSelf()) << i;
      EXPECT_TRUE(gm.levelsList[i]->children().empty()) << i;
    }
  }
}

TEST_F(LevelSlots, ARetryBuildsTheSameLayoutAgain) {
  StartRace(4);
  const int points = GameManager::currentRoute->Count();
  eng::Ref<eng::GameObject> first = &GameManager::currentLevel->gameObject();
  BaseGame::UIHandlerBase::Instance->UIHandlerBase::OnlyRetry();
  Frame();
  EXPECT_FALSE(first);  // the old scene is gone
  EXPECT_EQ(GameManager::Instance->PlayedLevel(), 4);
  EXPECT_EQ(OnlyBuiltEntry(), 3);
  ASSERT_TRUE(GameManager::currentRoute);
  EXPECT_EQ(GameManager::currentRoute->Count(), points);
}

// A level switched to without a scene load (a scene-bound control calling InitLevel) builds its
// entry then, and the race fields its runners on it.
TEST_F(LevelSlots, AnUnbuiltEntryBuildsItselfWhenTheControllerSwitchesToIt) {
  StartRace(2);
  GameManager& gm = *GameManager::Instance;
  eng::GameObject& next = *gm.levelsList[4];
  ASSERT_FALSE(Built(next));
  eng::Prefs::SetInt(GameEnums::levelsCompleted, 5);
  gm.InitLevel();
  EXPECT_TRUE(Built(next));
  EXPECT_TRUE(next.activeSelf());
  EXPECT_FALSE(gm.levelsList[1]->activeSelf());
  EXPECT_EQ(&GameManager::currentLevel->gameObject(), &next);
  EXPECT_EQ(GameManager::currentRoute.Get(), GameManager::currentLevel->_route.Get());
  // building twice would add a second route below the same entry
  next.GetComponent<race::LevelSlot>()->Build();
  EXPECT_EQ(next.GetComponentsInChildren<race::RouteHandler>(true).size(), 1u);
}

TEST_F(LevelSlots, TheLevelFilesAreReadAgainOnlyWhenTheyChange) {
  test::LevelFolder folder(R"("route": [{"length": 4}, {"length": 4}, {"length": 4}])", 3);
  const std::string dir = race::LevelsDir();
  const auto first = race::CachedLevelFolder(dir).levels;
  ASSERT_EQ(first->size(), 3u);
  EXPECT_EQ(race::CachedLevelFolder(dir).levels, first);  // unchanged: not parsed again

  std::ofstream(folder.root() / "levels" / "level2.json")
      << R"({"level": 2, "title": "Rewritten", "route": [{"length": 4}, {"length": 6}]})";
  const auto rewritten = race::CachedLevelFolder(dir).levels;
  ASSERT_EQ(rewritten->size(), 3u);
  EXPECT_EQ((*rewritten)[1].title, "Rewritten");
  EXPECT_EQ((*rewritten)[1].route.size(), 2u);

  std::ofstream(folder.root() / "levels" / "level4.json")
      << R"({"level": 4, "route": [{"length": 4}, {"length": 4}]})";
  EXPECT_EQ(race::CachedLevelFolder(dir).levels->size(), 4u);
  std::filesystem::remove(folder.root() / "levels" / "level1.json");
  EXPECT_EQ(race::CachedLevelFolder(dir).levels->size(), 3u);
  // a slot built from the old reading still holds its own copy
  EXPECT_EQ(first->size(), 3u);
}

}  // namespace
