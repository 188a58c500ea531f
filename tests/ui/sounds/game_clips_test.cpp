// The game's clip set: every clip exists with a sensible length, sits at its loudness without
// clipping, and the sound manager's lists hold the clips at the indices the race plays.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/sounds/GameClips.h"

namespace {

TEST(GameClips, LengthsAndLevels) {
  for (std::string_view name : GameClips::Names()) {
    SCOPED_TRACE(std::string(name));
    const eng::AudioClip& clip = GameClips::ByName(name);
    ASSERT_TRUE(clip);
    const bool music = name.starts_with("music_");
    if (music) {
      EXPECT_GE(clip.length(), 8.0f);
      EXPECT_LE(clip.length(), 20.0f);
      EXPECT_EQ(clip.channels(), 2);
    } else {
      EXPECT_GT(clip.length(), 0.03f);
      EXPECT_LT(clip.length(), 1.0f);
    }
    // Loud enough to hear, never at full scale (-1 dBFS is the ceiling).
    EXPECT_LE(clip.Peak(), 0.9f);
    EXPECT_GE(clip.Peak(), music ? 0.2f : 0.3f);
    if (music) {
      // A seamless loop: the join is no steeper than the music itself.
      auto s = clip.samples();
      int steepest = 0;
      for (std::size_t i = 2; i < s.size(); ++i)
        steepest = std::max(steepest, std::abs(s[i] - s[i - 2]));
      EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), steepest);
    }
  }
  EXPECT_FALSE(GameClips::ByName("nope"));
  EXPECT_FALSE(GameClips::Music(3));
}

TEST(GameClips, SoundManagerListsFollowTheRaceIndices) {
  const auto s2 = GameClips::Source2Clips();
  ASSERT_EQ(s2.size(), 6u);
  EXPECT_EQ(s2[0], GameClips::Coin());
  EXPECT_EQ(s2[1], GameClips::DoubleJump());
  EXPECT_EQ(s2[2], GameClips::Reappear());
  EXPECT_EQ(s2[3], GameClips::Barrel());
  EXPECT_EQ(s2[4], GameClips::Spike());
  EXPECT_EQ(s2[5], GameClips::Laser());
  const auto s3 = GameClips::Source3Clips();
  ASSERT_EQ(s3.size(), 3u);
  EXPECT_EQ(s3[0], GameClips::ButtonClick());
  EXPECT_EQ(s3[1], GameClips::Jump());
  EXPECT_EQ(s3[2], GameClips::FinishWhoosh());
  const auto music = GameClips::MusicTracks();
  ASSERT_EQ(music.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(music[static_cast<std::size_t>(i)], GameClips::Music(i));
}

}  // namespace
