// The difficulty curve: the rule on small made-up curves, then the game's own levels raced by the
// good player, which must rise within the tolerance with every boss level above its neighbours.

#include <gtest/gtest.h>

#include <iostream>

#include "race/LevelCurve.h"
#include "validator_session.h"

namespace {

using race::CurvePoint;

CurvePoint Ordinary(int level, float t) { return {level, false, false, t}; }
CurvePoint Boss(int level, float t) { return {level, false, true, t}; }
CurvePoint Bonus(int level, float t) { return {level, true, false, t}; }

TEST(LevelCurve, BreaksAreNamedWhereTheyAre) {
  struct Case {
    const char* what;
    std::vector<CurvePoint> points;
    std::vector<std::string> breaks;  // a part of each expected line, in order
  };
  const Case cases[] = {
      {"rising, with a dip inside the tolerance",
       {Ordinary(1, 20), Ordinary(2, 19), Ordinary(3, 24)},
       {}},
      {"a dip beyond the tolerance",
       {Ordinary(1, 20), Ordinary(2, 24), Ordinary(3, 20)},
       {"level 3 (20 s) falls more than 12 % below level 2 (24 s)"}},
      {"after a boss the curve goes on from the level before it",
       {Ordinary(3, 24), Boss(4, 35), Ordinary(5, 26), Ordinary(6, 27)},
       {}},
      {"a boss no harder than the level after it",
       {Ordinary(3, 24), Boss(4, 30), Ordinary(5, 28)},
       {"boss level 4 (30 s) is not 10 % above level 5 (28 s)"}},
      {"a boss below the level before it, and the last level a boss",
       {Ordinary(11, 40), Boss(12, 38)},
       {"boss level 12 (38 s) is not 10 % above level 11 (40 s)"}},
      {"bonus layouts and unfinished levels stand outside the curve",
       {Ordinary(10, 36), Bonus(11, 30), Boss(12, 48), Ordinary(13, -1), Ordinary(14, 38)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> breaks = race::CheckCurve(c.points);
    ASSERT_EQ(breaks.size(), c.breaks.size()) << (breaks.empty() ? "" : breaks[0]);
    for (std::size_t i = 0; i < breaks.size(); ++i)
      EXPECT_NE(breaks[i].find(c.breaks[i]), std::string::npos) << breaks[i];
  }
}

// One good race per level (the per-level player checks race the rest).
TEST(LevelCurve, TheLevelsRiseWithBossesAboveTheirNeighbours) {
  race_test::RaceSession s;
  const std::vector<CurvePoint> curve = race::MeasureCurve(s.engine, {});
  std::cout << race::CurveTable(curve);
  ASSERT_GE(curve.size(), 12u);
  int bosses = 0;
  for (const CurvePoint& p : curve) {
    EXPECT_GE(p.goodTime, 0) << "the good player finishes level " << p.level;
    bosses += p.boss;
  }
  EXPECT_GE(bosses, 2) << "levels 4 and 12 are boss levels";
  for (const std::string& b : race::CheckCurve(curve)) ADD_FAILURE() << b;
}

}  // namespace
