// The game's clip set: every clip exists with a sensible length and loudness, none clips above
// -1 dBFS, the music loops join without a step, no two clips sound alike, and the sound
// manager's lists hold the clips at the indices the race plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "engine/audio/Synth.h"
#include "race/RaceAudio.h"
#include "ui/sounds/ClipRecipes.h"
#include "ui/sounds/GameClips.h"

namespace {

constexpr float kMinus1Dbfs = 0.891f;

bool IsMusic(std::string_view name) { return name.starts_with("music_"); }

// Mono floats of a clip (channels averaged).
std::vector<float> Mono(const eng::AudioClip& clip) {
  const auto s = clip.samples();
  const std::size_t ch = static_cast<std::size_t>(clip.channels());
  std::vector<float> out(s.size() / ch);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (std::size_t c = 0; c < ch; ++c) sum += s[i * ch + c];
    out[i] = sum / (32768.0f * static_cast<float>(ch));
  }
  return out;
}

// A cheap fingerprint of how a clip sounds: its length, a coarse spectrogram (the energy in
// half-octave bands over each quarter of the clip, so a rising sweep differs from a falling one)
// and the loudness over sixteen equal slices of its length.
struct Signature {
  float seconds = 0;
  std::vector<float> spectrogram, envelope;
};

Signature SignatureOf(const eng::AudioClip& clip) {
  const std::vector<float> mono = Mono(clip);
  Signature sig;
  sig.seconds = clip.length();
  constexpr std::size_t kQuarters = 4;
  for (float hz = 125; hz < 12000; hz *= 1.5f) {
    eng::synth::Biquad band = eng::synth::Biquad::BandPass(clip.frequency(), hz, 1.4f);
    for (std::size_t q = 0; q < kQuarters; ++q) {
      double energy = 0;
      for (std::size_t i = mono.size() * q / kQuarters; i < mono.size() * (q + 1) / kQuarters;
           ++i) {
        const float y = band.Process(mono[i]);
        energy += y * y;
      }
      sig.spectrogram.push_back(static_cast<float>(std::sqrt(energy)));
    }
  }
  constexpr std::size_t kSlices = 16;
  for (std::size_t k = 0; k < kSlices; ++k) {
    const std::size_t from = mono.size() * k / kSlices, to = mono.size() * (k + 1) / kSlices;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += mono[i] * mono[i];
    sig.envelope.push_back(static_cast<float>(
        std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)))));
  }
  return sig;
}

float Cosine(const std::vector<float>& a, const std::vector<float>& b) {
  const float dot = std::inner_product(a.begin(), a.end(), b.begin(), 0.0f);
  const float na = std::sqrt(std::inner_product(a.begin(), a.end(), a.begin(), 0.0f));
  const float nb = std::sqrt(std::inner_product(b.begin(), b.end(), b.begin(), 0.0f));
  return na > 0 && nb > 0 ? dot / (na * nb) : 1.0f;
}

// Two clips sound alike when they last about as long and both their spectrograms and their
// loudness over time nearly coincide.
bool SoundAlike(const Signature& a, const Signature& b) {
  const float lengthRatio = std::max(a.seconds, b.seconds) / std::min(a.seconds, b.seconds);
  return lengthRatio < 1.15f && Cosine(a.spectrogram, b.spectrogram) > 0.97f &&
         Cosine(a.envelope, b.envelope) > 0.97f;
}

TEST(GameClips, EveryClipHasItsLengthAndLevelUnderTheCeiling) {
  for (std::string_view name : GameClips::Names()) {
    SCOPED_TRACE(std::string(name));
    const eng::AudioClip& clip = GameClips::ByName(name);
    ASSERT_TRUE(clip);
    if (IsMusic(name)) {
      EXPECT_GE(clip.length(), 8.0f);
      EXPECT_LE(clip.length(), 30.0f);
      EXPECT_EQ(clip.channels(), 2);
    } else {
      EXPECT_GT(clip.length(), 0.03f);
      EXPECT_LT(clip.length(), 1.0f);
    }
    // Loud enough to hear, never above -1 dBFS; music sits under the effects.
    EXPECT_LE(clip.Peak(), kMinus1Dbfs);
    EXPECT_GE(clip.Peak(), IsMusic(name) ? 0.2f : 0.3f);
    const float rms = eng::synth::RmsDb(Mono(clip));
    EXPECT_GE(rms, -24.0f);
    EXPECT_LE(rms, IsMusic(name) ? -17.0f : -12.0f);
  }
  EXPECT_FALSE(GameClips::ByName("nope"));
  EXPECT_FALSE(GameClips::Music(3));
}

TEST(GameClips, MusicLoopsJoinWithoutAStep) {
  for (std::string_view name : GameClips::Names()) {
    if (!IsMusic(name)) continue;
    SCOPED_TRACE(std::string(name));
    const eng::AudioClip& clip = GameClips::ByName(name);
    const auto s = clip.samples();
    const std::size_t ch = static_cast<std::size_t>(clip.channels());
    for (std::size_t c = 0; c < ch; ++c) {
      // The jump from the last frame back to the first is no bigger than all but the steepest
      // hundredth of the steps inside the music: no click at the loop point.
      std::vector<int> steps;
      for (std::size_t i = c + ch; i < s.size(); i += ch)
        steps.push_back(std::abs(s[i] - s[i - ch]));
      auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
      std::nth_element(steps.begin(), p99, steps.end());
      EXPECT_LE(std::abs(s[c] - s[s.size() - ch + c]), *p99) << "channel " << c;
    }
  }
}

TEST(GameClips, EffectLengthsFitWhatTheirRecipesMake) {
  // Effects declare their length so that they cost nothing until heard; a recipe that grew
  // would be cut short, one that shrank would keep its source "playing" in silence.
  namespace cr = clip_recipes;
  const std::map<std::string_view, std::vector<float> (*)()> recipes = {
      {"jump", cr::Jump},
      {"double_jump", cr::DoubleJump},
      {"coin", cr::Coin},
      {"reappear", cr::Reappear},
      {"barrel", cr::Barrel},
      {"spike", cr::Spike},
      {"laser", cr::Laser},
      {"finish_whoosh", cr::FinishWhoosh},
      {"button_click", cr::ButtonClick},
      {"spring", cr::Spring},
      {"countdown_tick", cr::CountdownTick},
      {"countdown_go", cr::CountdownGo},
      {"star_reveal", cr::StarReveal},
      {"coin_chime", cr::CoinChime},
      {"chest_open", cr::ChestOpen},
      {"key_get", cr::KeyGet}};
  for (std::string_view name : GameClips::Names()) {
    if (IsMusic(name)) continue;
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(recipes.contains(name)) << "an effect without its recipe in this table";
    const double made = static_cast<double>(recipes.at(name)().size());
    const double declared = static_cast<double>(GameClips::ByName(name).frames());
    EXPECT_NEAR(made, declared, 0.005 * eng::synth::kSampleRate);
  }
}

TEST(GameClips, NoTwoClipsSoundAlike) {
  std::vector<std::pair<std::string_view, Signature>> sigs;
  for (std::string_view name : GameClips::Names())
    sigs.emplace_back(name, SignatureOf(GameClips::ByName(name)));
  for (std::size_t i = 0; i < sigs.size(); ++i)
    for (std::size_t j = i + 1; j < sigs.size(); ++j)
      EXPECT_FALSE(SoundAlike(sigs[i].second, sigs[j].second))
          << sigs[i].first << " and " << sigs[j].first;
  // The fingerprint does tell a clip from itself and from a copy with a slight change.
  const eng::AudioClip& coin = GameClips::Coin();
  std::vector<float> louder = Mono(coin);
  for (float& x : louder) x *= 0.8f;
  const auto copy = eng::AudioClip::FromFloat("copy", louder, coin.frequency(), 1);
  EXPECT_TRUE(SoundAlike(SignatureOf(coin), SignatureOf(copy)));
}

TEST(GameClips, RaceTracksByThemeName) {
  EXPECT_EQ(GameClips::RaceTrack("race1"), GameClips::Music(0));
  EXPECT_EQ(GameClips::RaceTrack("race2"), GameClips::ByName("music_race2"));
  EXPECT_NE(GameClips::RaceTrack("race2"), GameClips::RaceTrack("race1"));
  for (std::string_view unknown : {"", "race3", "Race2"})
    EXPECT_EQ(GameClips::RaceTrack(unknown), GameClips::Music(0)) << unknown;
  for (std::string_view name : GameClips::RaceTrackNames()) EXPECT_TRUE(GameClips::RaceTrack(name));
}

TEST(GameClips, SoundManagerListsFollowTheRaceIndices) {
  const auto s2 = GameClips::Source2Clips();
  ASSERT_EQ(s2.size(), 7u);
  EXPECT_EQ(s2[0], GameClips::Coin());
  EXPECT_EQ(s2[1], GameClips::DoubleJump());
  EXPECT_EQ(s2[2], GameClips::Reappear());
  EXPECT_EQ(s2[3], GameClips::Barrel());
  EXPECT_EQ(s2[4], GameClips::Spike());
  EXPECT_EQ(s2[5], GameClips::Laser());
  EXPECT_EQ(s2[race::kSpringClip], GameClips::Spring());
  const auto s3 = GameClips::Source3Clips();
  ASSERT_EQ(s3.size(), 5u);
  EXPECT_EQ(s3[0], GameClips::ButtonClick());
  EXPECT_EQ(s3[1], GameClips::Jump());
  EXPECT_EQ(s3[2], GameClips::FinishWhoosh());
  EXPECT_EQ(s3[race::kCountdownTickClip], GameClips::CountdownTick());
  EXPECT_EQ(s3[race::kCountdownGoClip], GameClips::CountdownGo());
  const auto s1 = GameClips::Source1Clips();
  ASSERT_EQ(s1.size(), 3u);
  EXPECT_EQ(s1[0], GameClips::ButtonClick());
  EXPECT_EQ(s1[GameClips::kChestOpenIndex], GameClips::ChestOpen());
  EXPECT_EQ(s1[GameClips::kKeyIndex], GameClips::KeyGet());
  const auto music = GameClips::MusicTracks();
  ASSERT_EQ(music.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(music[static_cast<std::size_t>(i)], GameClips::Music(i));
}

}  // namespace
