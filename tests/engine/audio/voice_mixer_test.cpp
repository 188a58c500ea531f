// The voice mixer, driven the way the device callback drives it: pitch is a resampling step
// through the shared samples, loops join without a step, the sum is limited, pauses hold the
// position, and a slot turns idle only once the mixing side has let it go.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace {

constexpr int kOut = 44100;

struct Pcm {
  std::vector<std::int16_t> samples;
  int rate;
  int channels;
  eng::MixSamples view() const {
    return {samples.data(), samples.size() / static_cast<std::size_t>(channels), channels, rate};
  }
};

// A sine with a whole number of periods, so it loops seamlessly.
Pcm Sine(double hz, int periods, int rate, double amplitude = 0.5) {
  const auto frames = static_cast<std::size_t>(std::lround(periods * rate / hz));
  Pcm pcm{std::vector<std::int16_t>(frames), rate, 1};
  for (std::size_t i = 0; i < frames; ++i)
    pcm.samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * periods * i / frames)));
  return pcm;
}

Pcm Constant(float value, std::size_t frames, int channels = 1, float right = 0) {
  Pcm pcm{std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels)), kOut, channels};
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = static_cast<std::int16_t>(
        std::lround((channels == 2 && i % 2 == 1 ? right : value) * 32767));
  return pcm;
}

// Mixes blocks until `slot` goes idle (or `limit` frames); returns the output.
std::vector<float> MixUntilIdle(eng::VoiceMixer& mixer, std::size_t slot, std::size_t limit,
                                std::size_t block = 512) {
  std::vector<float> out;
  std::vector<float> buf(block * static_cast<std::size_t>(mixer.outputChannels()));
  while (!mixer.Idle(slot) && out.size() < limit) {
    mixer.Mix(buf.data(), block);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  return out;
}

std::size_t Crossings(const std::vector<float>& out) {
  std::size_t n = 0;
  for (std::size_t i = 1; i < out.size(); ++i) n += (out[i - 1] < 0) != (out[i] < 0);
  return n;
}

std::size_t LastSound(const std::vector<float>& out) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) last = i + 1;
  return last;
}

TEST(VoiceMixer, PitchStepsThroughTheSamplesFasterOrSlower) {
  // A 0.4 s clip at 22050 Hz into 44100 Hz: pitch p lasts 0.4 / p seconds and sounds p times
  // higher. The coin streak's semitone steps must come out as such.
  const Pcm clip = Sine(300, 120, 22050);
  struct Case {
    float pitch;
  } cases[] = {{1}, {2}, {std::exp2(1.0f / 12)}, {std::exp2(3.0f / 12)}, {0.5f}};
  eng::VoiceMixer mixer(4);
  mixer.SetOutput(kOut, 1);
  double baseCrossings = 0;
  for (const Case& c : cases) {
    mixer.Start(0, clip.view(), {false, 1, c.pitch});
    const auto out = MixUntilIdle(mixer, 0, kOut * 4);
    const double seconds = static_cast<double>(LastSound(out)) / kOut;
    EXPECT_NEAR(seconds, 0.4 / c.pitch, 0.002) << "pitch " << c.pitch;
    const double perSecond = Crossings(out) / seconds;
    if (c.pitch == 1) baseCrossings = perSecond;
    EXPECT_NEAR(perSecond / baseCrossings, c.pitch, 0.01) << "pitch " << c.pitch;
  }
}

TEST(VoiceMixer, LoopJoinsWithoutAStep) {
  // Eleven periods of a 220 Hz sine looped for a second (about twenty joins) must stay that sine,
  // in phase: a join that repeats or skips a frame, restarts at frame 0 or leaves a gap drifts
  // or jumps away from it. Odd pitches make the joins fall between samples.
  const Pcm clip = Sine(220, 11, 44100);
  eng::VoiceMixer mixer(2);
  mixer.SetOutput(kOut, 1);
  for (float pitch : {1.0f, 1.37f, 0.61f}) {
    mixer.Start(0, clip.view(), {true, 1, pitch});
    std::vector<float> out(kOut);
    for (std::size_t at = 0; at < out.size(); at += 441) mixer.Mix(out.data() + at, 441);
    double worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double ideal = 0.5 * std::sin(2 * std::numbers::pi * 220 * pitch * i / kOut);
      worst = std::max(worst, std::abs(out[i] - ideal));
    }
    EXPECT_LT(worst, 1e-3) << "pitch " << pitch;
    EXPECT_FALSE(mixer.Idle(0)) << "a loop plays until stopped";
    mixer.Stop(0);
    MixUntilIdle(mixer, 0, 1024);
    EXPECT_TRUE(mixer.Idle(0));
  }
}

TEST(VoiceMixer, VoicesAreSummedThenLimited) {
  struct Case {
    const char* what;
    float a, volumeA;
    float b, volumeB;
    float master;
    float expect;
  } cases[] = {
      {"one voice at its volume", 0.8f, 0.5f, 0, 0, 1, 0.4f},
      {"two voices add", 0.3f, 1, 0.2f, 1, 1, 0.5f},
      {"a loud sum is held at full scale, not wrapped", 0.8f, 1, 0.7f, 1, 1, 1.0f},
      {"a loud negative sum too", -0.8f, 1, -0.7f, 1, 1, -1.0f},
      {"master volume scales the sum", 0.6f, 1, 0.6f, 1, 0.5f, 0.6f},
      {"a voice beyond full volume is held at 1", 0.5f, 3, 0, 0, 1, 0.5f},
  };
  for (const Case& c : cases) {
    const Pcm a = Constant(c.a, 4096), b = Constant(c.b, 4096);
    eng::VoiceMixer mixer(2);
    mixer.SetOutput(kOut, 1);
    mixer.SetMasterVolume(c.master);
    mixer.Start(0, a.view(), {true, c.volumeA, 1});
    mixer.Start(1, b.view(), {true, c.volumeB, 1});
    std::vector<float> out(256);
    mixer.Mix(out.data(), out.size());
    EXPECT_NEAR(out[100], c.expect, 1e-3f) << c.what;
  }
}

TEST(VoiceMixer, VolumeChangesRampAcrossABlock) {
  const Pcm clip = Constant(0.5f, 8192);
  eng::VoiceMixer mixer(1);
  mixer.SetOutput(kOut, 1);
  mixer.Start(0, clip.view(), {true, 1, 1});
  std::vector<float> out(256);
  mixer.Mix(out.data(), out.size());
  mixer.SetVolume(0, 0);
  mixer.Mix(out.data(), out.size());
  EXPECT_NEAR(out.front(), 0.5f, 0.01f) << "no jump to silence";
  EXPECT_LT(out.back(), 0.01f);
  mixer.Mix(out.data(), out.size());
  EXPECT_EQ(LastSound(out), 0u);
}

TEST(VoiceMixer, PausesHoldThePosition) {
  // 0.1 s clip: however long the pause, the whole clip still sounds afterwards.
  const Pcm clip = Constant(0.25f, kOut / 10);
  std::vector<float> block(441);
  for (bool master : {true, false}) {
    eng::VoiceMixer mixer(1);
    mixer.SetOutput(kOut, 1);
    mixer.Start(0, clip.view(), {false, 1, 1});
    mixer.Mix(block.data(), block.size());  // 10 ms heard
    if (master)
      mixer.SetMasterPaused(true);
    else
      mixer.SetPaused(0, true);
    for (int i = 0; i < 50; ++i) {
      mixer.Mix(block.data(), block.size());
      ASSERT_EQ(LastSound(block), 0u) << (master ? "master" : "voice") << " pause is silent";
    }
    EXPECT_FALSE(mixer.Idle(0));
    if (master)
      mixer.SetMasterPaused(false);
    else
      mixer.SetPaused(0, false);
    const auto rest = MixUntilIdle(mixer, 0, kOut, 441);
    EXPECT_NEAR(static_cast<double>(LastSound(rest)), kOut / 10 - 441, 2) << master;
  }
}

TEST(VoiceMixer, StoppedSlotsTurnIdleOnceTheMixerSawIt) {
  const Pcm clip = Constant(0.25f, 4096);
  eng::VoiceMixer mixer(2);
  mixer.SetOutput(kOut, 1);
  EXPECT_TRUE(mixer.Idle(0)) << "never used";
  mixer.Start(0, clip.view(), {true, 1, 1});
  EXPECT_FALSE(mixer.Idle(0)) << "started, not yet mixed";
  mixer.Stop(0);
  EXPECT_FALSE(mixer.Idle(0)) << "the samples may still be read until the next mix";
  std::vector<float> out(64);
  mixer.Mix(out.data(), out.size());
  EXPECT_TRUE(mixer.Idle(0));
  EXPECT_EQ(LastSound(out), 0u) << "stopped before it was ever heard";

  // Reused at once: the new start is the one heard.
  const Pcm other = Constant(-0.5f, 4096);
  mixer.Start(0, other.view(), {false, 1, 1});
  mixer.Mix(out.data(), out.size());
  EXPECT_NEAR(out[10], -0.5f, 1e-3f);
}

TEST(VoiceMixer, ChannelsMapOntoWhatTheDeviceGives) {
  const Pcm stereo = Constant(0.5f, 1024, 2, -0.25f);
  const Pcm mono = Constant(0.4f, 1024);
  struct Case {
    const Pcm* clip;
    int outChannels;
    std::vector<float> frame;
  } cases[] = {
      {&stereo, 2, {0.5f, -0.25f}},
      {&stereo, 1, {0.125f}},
      {&mono, 2, {0.4f, 0.4f}},
      {&mono, 1, {0.4f}},
      {&stereo, 6, {0.5f, -0.25f, 0, 0, 0, 0}},  // surround: the front pair only
  };
  for (const Case& c : cases) {
    eng::VoiceMixer mixer(1);
    mixer.SetOutput(kOut, c.outChannels);
    mixer.Start(0, c.clip->view(), {true, 1, 1});
    std::vector<float> out(64 * static_cast<std::size_t>(c.outChannels));
    mixer.Mix(out.data(), 64);
    for (int ch = 0; ch < c.outChannels; ++ch)
      EXPECT_NEAR(out[static_cast<std::size_t>(10 * c.outChannels + ch)], c.frame[ch], 1e-3f)
          << c.clip->channels << " -> " << c.outChannels << " channel " << ch;
  }
}

}  // namespace
