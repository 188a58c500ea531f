// Every level raced by three kinds of player from a fresh save: the good player; a human one
// who taps 0 to 0.15 s late, on five seeds, who must never get stuck and must win at least four
// races in five; and a careless one who never jumps a gap, whose race must still end and who
// must never beat the good player. One test per level, so the levels race side by side.

#include <gtest/gtest.h>

#include <iostream>

#include "race/LevelValidator.h"
#include "validator_session.h"

namespace {

class PlayersOnEveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(PlayersOnEveryLevel, HumanWinsCarelessEndsLaterAndNobodyIsStuck) {
  race_test::RaceSession s;
  s.engine.LoadSceneNow("Game");
  const int level = GetParam();
  if (level > race::LoadedLevelCount()) GTEST_SKIP() << "no level " << level;
  const race::PlayersReport r = race::ComparePlayers(s.engine, level, {}, 5);
  std::cout << r.Summary() << "\n";
  EXPECT_TRUE(r.passed()) << r.Summary();
  EXPECT_EQ(r.humanRaces, 5);
  EXPECT_GE(r.goodTime, 0) << "the good player finishes";
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayersOnEveryLevel, ::testing::Range(1, 21));

}  // namespace
