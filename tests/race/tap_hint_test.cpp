// The "TAP!" hint in the race scene: two seconds after the race starts waiting for a tap (the
// runner blocked at a step, or standing after a fall) it comes up, pulsing; the tap sends it away.

#include "RaceSceneTest.h"
#include "engine/core/FindObjects.h"
#include "race/TapHint.h"

namespace {

using BaseGame::GameManager;
using TapHintTest = racetest::RaceSceneTest;

race::TapHint& Hint() { return *eng::FindObjectOfType<race::TapHint>(); }

TEST_F(TapHintTest, ComesUpAfterTwoSecondsOfWaitingAndGoesAtTheTap) {
  struct Case {
    const char* what;
    const char* level;
  };
  const Case cases[] = {
      {"blocked at a step", R"("aiCount": 0, "route": [{"length": 6}, {"length": 6}, {"length": 6}],
          "props": [{"type": "step", "at": 1, "z": 2, "size": [2.8, 0.6, 0.4]}])"},
      {"standing after a fall",
       R"("aiCount": 0, "route": [{"length": 6}, {"length": 6, "gap": 4}, {"length": 6}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    racetest::LevelFolder folder(c.level);
    StartRace(3);
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
    EXPECT_FALSE(Hint().showing()) << "not while the runner runs";
    ASSERT_TRUE(RunUntil([] { return race::TapHint::WaitsForTap(User()); }, 10));
    EXPECT_NEAR(SecondsUntil([] { return Hint().showing(); }, 3), 2.0f, 0.05f);
    ASSERT_TRUE(Hint().hint);
    const float scale = Hint().hint->transform().localScale().x;
    RunUntil([] { return false; }, 0.2f);
    EXPECT_NE(Hint().hint->transform().localScale().x, scale) << "it pulses";
    Tap();
    RunUntil([] { return false; }, 0.1f);
    EXPECT_FALSE(Hint().showing()) << "the tap sends it away";
  }
}

}  // namespace
