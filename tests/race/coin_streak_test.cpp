// Coins in quick succession climb a semitone each up to the cap; a pause starts again at the
// base note; the race's coin sound carries the streak's pitch and no other effect does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/CoinStreak.h"
#include "race/RaceAudio.h"
#include "race/RaceSoundHook.h"
#include "support/EngineFixture.h"

namespace {

float Semitones(float pitch) { return 12.0f * std::log2(pitch); }

TEST(CoinStreak, ClimbsWhileCoinsComeQuicklyAndStartsAgainAfterAPause) {
  struct Case {
    const char* what;
    std::vector<double> times;
    std::vector<int> steps;  // semitones of each coin
  };
  const std::vector<Case> cases = {
      {"a line of coins", {0, 0.3, 0.6, 0.9}, {0, 1, 2, 3}},
      {"exactly a second apart still counts", {5, 6, 7}, {0, 1, 2}},
      {"a pause starts again", {0, 0.4, 1.6, 1.9}, {0, 1, 0, 1}},
      {"two coins in one frame", {2, 2}, {0, 1}},
      {"capped",
       {0, .1, .2, .3, .4, .5, .6, .7, .8, .9, 1.0, 1.1},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8}},
      {"a clock that went back", {10, 10.5, 3}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    race::CoinStreak streak;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      const float pitch = streak.Collect(c.times[i]);
      EXPECT_EQ(streak.steps(), c.steps[i]) << "coin " << i;
      EXPECT_NEAR(Semitones(pitch), static_cast<float>(c.steps[i]), 1e-3f) << "coin " << i;
    }
  }
}

class RaceCoinSound : public test::EngineFixture {
 protected:
  struct Played {
    int channel, index;
    float pitch;
  };
  RaceCoinSound() {
    race::RaceSoundHook::ResetState();
    race::RaceSoundHook::play = [this](int channel, int index, float pitch) {
      played.push_back({channel, index, pitch});
    };
  }
  ~RaceCoinSound() override { race::RaceSoundHook::ResetState(); }
  std::vector<Played> played;
};

TEST_F(RaceCoinSound, OnlyCoinsClimbAndOtherSoundsDoNotBreakTheStreak) {
  race::PlaySource2Clip(race::kCoinClip);
  RunSeconds(0.3f);
  race::PlaySource2Clip(4);  // a spike between two coins
  race::PlaySource3Clip(1);  // and a jump
  race::PlaySource2Clip(race::kCoinClip);
  RunSeconds(1.5f);
  race::PlaySource2Clip(race::kCoinClip);
  ASSERT_EQ(played.size(), 5u);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
  EXPECT_FLOAT_EQ(played[1].pitch, 1.0f);
  EXPECT_EQ(played[2].channel, 3);
  EXPECT_FLOAT_EQ(played[2].pitch, 1.0f);
  EXPECT_NEAR(Semitones(played[3].pitch), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(played[4].pitch, 1.0f) << "a pause of 1.5 s starts again";
}

}  // namespace
