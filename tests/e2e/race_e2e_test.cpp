// Whole races in the race scene, headless at 1/60 s frames: a good scripted player wins level 3;
// a race in which the user never taps ends on the fail page; the F key completes a level.

#include <filesystem>
#include <fstream>

#include "RaceFixture.h"

namespace {

namespace fs = std::filesystem;

// A folder of level files for a test, removed afterwards.
struct LevelFolder {
  fs::path root = fs::temp_directory_path() / ("pd_levels_" + std::to_string(::getpid()));
  explicit LevelFolder(const std::vector<std::string>& levels) {
    fs::create_directories(root / "levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      std::ofstream(root / "levels" / ("level" + std::to_string(i + 1) + ".json")) << levels[i];
    }
  }
  ~LevelFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

using RaceE2E = RaceFixture;

TEST_F(RaceE2E, GoodScriptedPlayerWinsLevelThree) {
  useBot = true;
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return PageOpen(2) || PageOpen(1); }, 60)) << "the race never ended";
  EXPECT_TRUE(PageOpen(2)) << "the level-complete page did not open";
  EXPECT_FALSE(PageOpen(1));
  EXPECT_LT(User().rank, 2);
  EXPECT_FALSE(BaseGame::GameManager::gameActive);
  EXPECT_GT(bot.taps(), 3);
  EXPECT_EQ(BaseGame::UIHandlerBase::starsCollected, User().rank == 0 ? 3 : 2);
}

TEST_F(RaceE2E, RaceWithoutTapsEndsOnTheFailPage) {
  // Level 2 of a flat course (level 1 would slow the computer runners): the user, who never
  // taps, runs it without a jump but the computer runners are faster and arrive first.
  const std::string flat =
      R"({"level": %d, "aiCount": 2, "aiSpeeds": [3.2, 3.4], "playerSpeed": 2.2,
          "route": [{"length": 6}, {"length": 6}, {"length": 6}]})";
  auto level = [&](int n) {
    std::string s = flat;
    s.replace(s.find("%d"), 2, std::to_string(n));
    return s;
  };
  LevelFolder folder({level(1), level(2)});
  race::SetContentDir(folder.root.string());
  StartRace(2);
  ASSERT_TRUE(RunUntil([] { return PageOpen(1) || PageOpen(2); }, 30));
  EXPECT_TRUE(PageOpen(1));
  EXPECT_FALSE(PageOpen(2));
  EXPECT_EQ(User().rank, 2) << "the user arrived third";
  EXPECT_TRUE(User().GetAnimBool("lost"));
}

TEST_F(RaceE2E, FKeyCompletesTheLevelAtOnce) {
  StartRace(3);
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  eng::Input::QueueKey(eng::Key::F, true);
  Frame();
  eng::Input::QueueKey(eng::Key::F, false);
  EXPECT_FALSE(BaseGame::GameManager::gameActive);
  EXPECT_EQ(BaseGame::GameManager::totalCompletes, 1);
  // no key this time: 4 s and 0.3 s to the level-complete page
  EXPECT_FALSE(RunUntil([] { return PageOpen(2); }, 4.0f));
  EXPECT_TRUE(RunUntil([] { return PageOpen(2); }, 1.0f));
  EXPECT_FALSE(BaseGame::GameManager::Instance->moveEnabled) << "no finish camera without arrival";
  EXPECT_FALSE(PageOpen(1));
}

}  // namespace
