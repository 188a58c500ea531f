// Places, stars, keys, the reset placement, the reveal arithmetic, taps, hole jumps and the timer
// text: the rules that decide a race, checked without a scene.

#include <gtest/gtest.h>

#include <vector>

#include "race/JumpRules.h"
#include "race/PathAnimType.h"
#include "race/RaceRules.h"
#include "race/TimerText.h"

using namespace race;

TEST(RaceRules, PlacesByPathIndexThenDistanceWithTiesShared) {
  struct Case {
    std::vector<RankInput> in;
    std::vector<int> ranks;
  };
  const Case cases[] = {
      {{{3, 1.0f}, {5, 4.0f}, {4, 0.5f}}, {2, 0, 1}},  // later path object leads
      {{{2, 3.0f}, {2, 1.0f}, {2, 2.0f}}, {2, 0, 1}},  // same index: nearer leads
      {{{2, 1.5f}, {2, 1.5f}, {1, 0.1f}}, {0, 0, 2}},  // exact tie: two "1" and a "3"
      {{{7, 0.0f}}, {0}},                              // alone
  };
  for (const auto& c : cases) {
    std::vector<int> out(c.in.size(), -1);
    ComputeRanks(c.in, out);
    EXPECT_EQ(out, c.ranks);
  }
}

TEST(RaceRules, StarsAndKeys) {
  EXPECT_EQ(StarsForArrival(0), 3);
  EXPECT_EQ(StarsForArrival(1), 2);
  EXPECT_EQ(StarsForArrival(2), 1);
  EXPECT_EQ(StarsForArrival(-1), 1);
  std::vector<bool> earned;
  for (int n = 1; n <= 9; ++n) earned.push_back(EarnsKey(n, 3));
  EXPECT_EQ(earned,
            (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
  EXPECT_EQ(KeysAfterEarning(0), 1);
  EXPECT_EQ(KeysAfterEarning(2), 3);
  EXPECT_EQ(KeysAfterEarning(3), 3);  // a fourth key is never held
}

TEST(RouteReveal, CollapseAndGrowPerStyle) {
  EXPECT_EQ(CollapsedScale(pathAnimType::type1, 0.79f), glm::vec3(0.79f, 0.79f, 0.2f));
  EXPECT_EQ(CollapsedScale(pathAnimType::type2, 0.79f), glm::vec3(0.0f));
  EXPECT_EQ(CollapsedScale(pathAnimType::type3, 0.79f), glm::vec3(0.79f, 0.2f, 0.79f));

  EXPECT_EQ(GrowScale(pathAnimType::type1, {0.1f, 0.1f, 0.2f}, 0.1f, 0.79f),
            glm::vec3(0.79f, 0.79f, 0.3f));  // x and y forced to full size
  EXPECT_EQ(GrowScale(pathAnimType::type1, {0.79f, 0.79f, 0.75f}, 0.1f, 0.79f),
            glm::vec3(0.79f, 0.79f, 0.79f));  // clamped
  glm::vec3 g2 = GrowScale(pathAnimType::type2, {0.0f, 0.5f, 0.78f}, 0.05f, 0.79f);
  EXPECT_FLOAT_EQ(g2.x, 0.05f);
  EXPECT_FLOAT_EQ(g2.y, 0.55f);
  EXPECT_FLOAT_EQ(g2.z, 0.79f);
  EXPECT_EQ(GrowScale(pathAnimType::type3, {0.3f, 0.2f, 0.3f}, 0.1f, 0.79f),
            glm::vec3(0.79f, 0.3f, 0.79f));

  // Full growth takes 0.79 / 3.5 s uniformly and (0.79 - 0.2) / 3.5 s along one axis.
  glm::vec3 s = CollapsedScale(pathAnimType::type2, 0.79f);
  int frames = 0;
  while (s.x < 0.79f) {
    s = GrowScale(pathAnimType::type2, s, 3.5f / 60.0f, 0.79f);
    ++frames;
  }
  EXPECT_EQ(frames, 14);  // 0.23 s at 60 frames a second
  EXPECT_EQ(PathAnimTypeFromName("type3"), pathAnimType::type3);
  EXPECT_EQ(PathAnimTypeFromName("nonsense"), pathAnimType::type1);
}

TEST(JumpRules, TapsMakeOneSingleAndAtMostOneDoubleJump) {
  struct Case {
    TapState s;
    TapJump jump;
    bool restart;
  };
  const Case cases[] = {
      {{.isGrounded = true, .jumps = 0}, TapJump::Single, false},
      {{.isGrounded = false, .jumps = 1}, TapJump::Double, false},
      {{.isGrounded = true, .jumps = 1}, TapJump::Double, false},        // counted, still on ground
      {{.isGrounded = false, .jumps = 0}, TapJump::None, false},         // walked off an edge
      {{.isGrounded = false, .jumps = 2}, TapJump::None, false},         // third tap in the air
      {{.isClimbing = true, .isGrounded = true}, TapJump::None, false},  // ladders ignore taps
      {{.isClimbing = true, .playerActive = false, .idle = true, .isGrounded = true},
       TapJump::None,
       true},  // but a runner put back inside a ladder's volume still gets going
      {{.playerActive = false, .idle = true, .isGrounded = true}, TapJump::Single, true},
      {{.beingReset = true, .playerActive = false, .idle = true, .isGrounded = true},
       TapJump::None,
       false},  // still falling: not yet put back
      {{.jumps = 1, .doubleJumpHelp = true}, TapJump::GateRefused, false},
      {{.jumps = 1, .doubleJumpHelp = true, .hasDoubleJumpCollider = true}, TapJump::Double, false},
  };
  for (const auto& c : cases) {
    TapOutcome o = DecideTap(c.s);
    EXPECT_EQ(o.jump, c.jump);
    EXPECT_EQ(o.restart, c.restart);
  }
}

TEST(JumpRules, HoleProbeJumpsAtMostTwicePerGap) {
  int jumped = 0;
  EXPECT_EQ(DecideHoleJump(-1.0f, jumped), HoleJump::None);  // not falling fast enough yet
  EXPECT_EQ(DecideHoleJump(-2.0f, jumped), HoleJump::First);
  EXPECT_EQ(DecideHoleJump(-3.0f, jumped), HoleJump::Second);
  EXPECT_EQ(DecideHoleJump(-5.0f, jumped), HoleJump::None);
  EXPECT_EQ(jumped, 2);
}

TEST(TimerText, RoundsHalfToEvenAndShowsMinutesAndSeconds) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(9.5), 10);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(FormatMinutesSeconds(RoundHalfEven(59.5)), "01:00");
  EXPECT_EQ(FormatMinutesSeconds(RoundHalfEven(60.5)), "01:00");
  EXPECT_EQ(FormatMinutesSeconds(RoundHalfEven(61.5)), "01:02");
  EXPECT_EQ(FormatMinutesSeconds(65), "01:05");
  EXPECT_EQ(FormatMinutesSeconds(3600 + 61), "01:01");  // hours are not shown
  EXPECT_EQ(FormatMinutesSeconds(0), "00:00");
}
