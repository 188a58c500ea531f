// The SDL_mixer backend opens on the dummy driver, plays voices, reclaims them when they run out
// and drops the buffers of clips that are gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"

namespace {

eng::AudioClip Beep(float seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 25 % 2) ? 0.2f : -0.2f;
  return eng::AudioClip::FromFloat("beep", s, 22050, 1);
}

// Polls the backend until no voice is left or `limit` seconds of wall time pass.
double SecondsUntilSilent(eng::SdlMixerBackend& backend, double limit) {
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (backend.voiceCount() > 0 && elapsed < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    backend.Update();
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed;
}

TEST(SdlMixerBackend, PlaysOnTheDummyDriver) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::SdlMixerBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.ok());
  EXPECT_GT(backend.deviceFrequency(), 0);

  eng::AudioClip clip = Beep(0.1f);
  const eng::VoiceId once = backend.Start(clip, {false, 1, 1});
  const eng::VoiceId looped = backend.Start(clip, {true, 0.5f, 1});
  const eng::VoiceId faster = backend.Start(clip, {false, 1, 2});
  EXPECT_NE(once, 0u);
  EXPECT_NE(looped, 0u);
  EXPECT_NE(faster, 0u);
  EXPECT_EQ(backend.voiceCount(), 3u);
  EXPECT_EQ(backend.cachedChunkCount(), 2u) << "one buffer per clip and pitch";

  // The two single plays run out; the loop goes on until stopped.
  SecondsUntilSilent(backend, 0.6);
  EXPECT_EQ(backend.voiceCount(), 1u);
  backend.Stop(looped);
  EXPECT_EQ(backend.voiceCount(), 0u);

  // A clip whose last copy is gone has its buffers freed.
  clip = eng::AudioClip();
  backend.Update();
  EXPECT_EQ(backend.cachedChunkCount(), 0u);
}

TEST(SdlMixerBackend, PitchResamplesTheClipShorterWhenHigher) {
  // A pitch of 2 is the clip at twice the speed: an octave up in half the time, so its device
  // buffer holds half the sound; the buffer of every pitch is made once.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::SdlMixerBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.ok());
  backend.SetMasterPaused(true);  // nothing runs out while the buffers are measured
  eng::AudioClip clip = Beep(0.4f);
  std::size_t before = 0;
  auto bytesAt = [&](float pitch) {
    EXPECT_NE(backend.Start(clip, {false, 0.2f, pitch}), 0u);
    const std::size_t added = backend.cachedBytes() - before;
    before = backend.cachedBytes();
    return static_cast<double>(added);
  };
  const double normal = bytesAt(1.0f);
  EXPECT_NEAR(bytesAt(2.0f) / normal, 0.5, 0.01);
  EXPECT_NEAR(bytesAt(std::exp2(3.0f / 12.0f)) / normal, std::exp2(-3.0 / 12.0), 0.01);
  EXPECT_NEAR(bytesAt(0.5f) / normal, 2.0, 0.02);
  EXPECT_EQ(bytesAt(2.0f), 0.0) << "the same pitch again reuses its buffer";
  EXPECT_EQ(backend.cachedChunkCount(), 4u);
}

TEST(SdlMixerBackend, ManyVoicesGetChannelsAndMasterPauseHolds) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::SdlMixerBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.ok());
  eng::AudioClip clip = Beep(0.05f);
  backend.SetMasterPaused(true);
  for (int i = 0; i < 40; ++i) EXPECT_NE(backend.Start(clip, {false, 0.2f, 1}), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  backend.Update();
  EXPECT_EQ(backend.voiceCount(), 40u) << "paused voices do not run out";
  backend.SetMasterPaused(false);
  EXPECT_LT(SecondsUntilSilent(backend, 2.0), 2.0);
}

TEST(AudioSystem, ChoosesTheBackendBySetting) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  {
    eng::AudioSystem sdl(eng::AudioSettings{.backend = eng::AudioBackendKind::Sdl});
    EXPECT_STREQ(sdl.backend().name(), "sdl_mixer");
    EXPECT_EQ(&eng::AudioSystem::ActiveBackend(), &sdl.backend());
  }
  eng::AudioSystem silent(eng::AudioSettings{.backend = eng::AudioBackendKind::Null});
  EXPECT_STREQ(silent.backend().name(), "null");
}

}  // namespace
