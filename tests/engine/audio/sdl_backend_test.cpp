// The SDL device backend on the dummy driver: voices play, run out and are reclaimed; a clip's
// samples are held once however many voices and pitches play it, and let go when it is gone;
// a device opened on a worker takes up the voices asked for before it played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"

namespace {

eng::AudioClip Beep(float seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * 22050));
  // The sign flips every 25 samples, so a full wave takes 50 and the result is a square wave of
  // 22050 / 50 = 441 Hz.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 25 % 2) ? 0.2f : -0.2f;
  return eng::AudioClip::FromFloat("beep", s, 22050, 1);
}

// Polls the backend until `done` holds or `limit` seconds of wall time pass.
template <typename Done>
double PollUntil(eng::SdlAudioBackend& backend, double limit, Done done) {
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  // The condition is tested before the first sleep, so one that already holds returns 0 without
  // waiting. It is also tested before the time, so the caller should check the condition itself
  // afterwards rather than trust the wait.
  while (!done() && elapsed < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The device plays in real time on its own, while finished voices are taken back through
    // Update, so each pass has to call it.
    backend.Update();
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return elapsed;
}

// A result below the limit means that every voice ended in time; a voice that loops makes this
// wait out the whole limit.
double SecondsUntilSilent(eng::SdlAudioBackend& backend, double limit) {
  return PollUntil(backend, limit, [&] { return backend.voiceCount() == 0; });
}

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  // The last argument 0 keeps a driver already set in the environment. The choice has to be made
  // before a backend opens its device.
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(SdlAudioBackendTest, PlaysOnTheDummyDriver) {
  eng::SdlAudioBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.Open());
  EXPECT_GT(backend.deviceFrequency(), 0);
  EXPECT_GT(backend.deviceChannels(), 0);

  eng::AudioClip clip = Beep(0.1f);
  // The braces hold loop, volume and pitch, in that order. A returned id of 0 would mean that no
  // voice was given.
  const eng::VoiceId once = backend.Start(clip, {false, 1, 1});
  const eng::VoiceId looped = backend.Start(clip, {true, 0.5f, 1});
  const eng::VoiceId faster = backend.Start(clip, {false, 1, 2});
  EXPECT_NE(once, 0u);
  EXPECT_NE(looped, 0u);
  EXPECT_NE(faster, 0u);
  EXPECT_EQ(backend.voiceCount(), 3u);
  EXPECT_EQ(backend.heldClipCount(), 1u) << "every pitch reads the clip's own samples";

  // The two single plays run out; the loop goes on until stopped.
  SecondsUntilSilent(backend, 0.6);
  // The loop kept the count above zero, so the wait lasted its full 0.6 s, well beyond the 0.1 s
  // beep and its double-speed copy of 0.05 s.
  EXPECT_EQ(backend.voiceCount(), 1u);
  backend.Stop(looped);
  EXPECT_EQ(backend.voiceCount(), 0u);

  // Once the mixer has let go, a clip whose last copy is gone has its samples freed.
  const std::weak_ptr<const void> life = clip.Watch();
  // Drops the test's own copy. The weak pointer does not keep the samples alive, so it expires
  // once the backend has let go too.
  clip = eng::AudioClip();
  PollUntil(backend, 1.0, [&] { return life.expired(); });
  EXPECT_TRUE(life.expired());
  EXPECT_EQ(backend.heldClipCount(), 0u);
}

TEST_F(SdlAudioBackendTest, ManyVoicesAndMasterPauseHolds) {
  eng::SdlAudioBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.Open());
  eng::AudioClip clip = Beep(0.05f);
  // Paused before the first Start, so that none of the 40 voices can use up any of its 0.05 s
  // early.
  backend.SetMasterPaused(true);
  for (int i = 0; i < 40; ++i) EXPECT_NE(backend.Start(clip, {false, 0.2f, 1}), 0u);
  // Three times the length of the clip: voices that were not held would have run out by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  backend.Update();
  EXPECT_EQ(backend.voiceCount(), 40u) << "paused voices do not run out";
  backend.SetMasterPaused(false);
  EXPECT_LT(SecondsUntilSilent(backend, 2.0), 2.0);
}

TEST_F(SdlAudioBackendTest, EveryVoiceBusyLeavesANewSoundSilent) {
  eng::SdlAudioBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.Open());
  eng::AudioClip clip = Beep(0.05f);
  std::vector<eng::VoiceId> loops;
  // Looping voices do not end by themselves, so every slot stays taken until one is stopped.
  for (std::size_t i = 0; i < eng::SdlAudioBackend::kMaxVoices; ++i)
    loops.push_back(backend.Start(clip, {true, 0.1f, 1}));
  EXPECT_EQ(std::count(loops.begin(), loops.end(), 0u), 0);
  EXPECT_EQ(backend.Start(clip, {false, 1, 1}), 0u);
  backend.Stop(loops.front());
  // The stopped voice's slot comes back once the mixer has seen the stop.
  eng::VoiceId again = 0;
  // Each try starts a voice if it can. A refusal returns 0 and polls again, and the first success
  // ends the wait, so no more than one extra voice is started.
  PollUntil(backend, 1.0, [&] { return (again = backend.Start(clip, {false, 1, 1})) != 0; });
  EXPECT_NE(again, 0u);
}

TEST_F(SdlAudioBackendTest, VoicesAskedForBeforeTheDeviceOpensPlayOnceItDoes) {
  eng::SdlAudioBackend backend{eng::AudioSettings{}};
  // Atomic because the samples may be made on another thread while this one polls the count.
  std::atomic<int> made = 0;
  // Declares its length, 2205 mono frames or 0.1 s, up front, so a voice can be asked for without
  // making the samples.
  const eng::AudioClip lazy = eng::AudioClip::Lazy("music", 22050, 1, 2205, [&] {
    ++made;
    return std::vector<float>(2205, 0.1f);
  });
  const eng::AudioClip beep = Beep(0.05f);
  const eng::VoiceId music = backend.Start(lazy, {true, 0.5f, 1});
  const eng::VoiceId gone = backend.Start(beep, {false, 1, 1});
  const eng::VoiceId held = backend.Start(beep, {false, 1, 1});
  ASSERT_NE(music, 0u);
  ASSERT_NE(gone, 0u);
  // Stop, pause and volume must work on voices that are still waiting for a device. Of the three
  // started, one is stopped, which leaves the count at 2.
  backend.Stop(gone);
  backend.SetPaused(held, true);
  backend.SetVolume(music, 0.25f);
  EXPECT_EQ(backend.voiceCount(), 2u);
  EXPECT_EQ(made, 0) << "nothing is synthesised for a device that is not there yet";

  backend.OpenInBackground();
  // Waits for the opening to end either way; the assertion after it then tells success from
  // failure.
  PollUntil(backend, 5.0,
            [&] { return backend.device() != eng::SdlAudioBackend::Device::Opening; });
  ASSERT_EQ(backend.device(), eng::SdlAudioBackend::Device::Playing);
  PollUntil(backend, 2.0, [&] { return made == 1; });
  EXPECT_EQ(made, 1);
  // The two are the music and the beep, the latter still needed by its paused voice.
  EXPECT_EQ(backend.heldClipCount(), 2u) << "the stopped voice's clip is not held";
  // Four times the length of the beep, so a voice whose early pause had been lost would be gone by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  backend.Update();
  EXPECT_EQ(backend.voiceCount(), 2u) << "the paused beep waits; the music loops";
  backend.SetPaused(held, false);
  PollUntil(backend, 1.0, [&] { return backend.voiceCount() == 1; });
  EXPECT_EQ(backend.voiceCount(), 1u);
  backend.Stop(music);
}

TEST_F(SdlAudioBackendTest, AClipStillBeingMadeDoesNotHoldUpTheGameThread) {
  // The synthesiser finishes only once Start has returned: a Start that waited for it would
  // only get past it by the generator's two-second way out.
  eng::SdlAudioBackend backend{eng::AudioSettings{}};
  ASSERT_TRUE(backend.Open());
  std::atomic<bool> started = false, waitedOut = false;
  const eng::AudioClip slow = eng::AudioClip::Lazy("slow", 22050, 1, 1102, [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Runs inside the generator and holds it back until the test has returned from Start. The time
    // limit keeps a Start that waits for its samples from hanging the test for good.
    while (!started && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // True only if the flag was still unset at the end, which is what a blocking Start would
    // cause.
    waitedOut = !started;
    return std::vector<float>(1102, 0.1f);
  });
  const eng::VoiceId voice = backend.Start(slow, {false, 1, 1});
  started = true;
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(backend.voiceCount(), 1u) << "it waits for its samples";
  // The flag is read after the clip is ready, when the generator has finished and written it.
  PollUntil(backend, 2.0, [&] { return slow.ready(); });
  EXPECT_FALSE(waitedOut);
  EXPECT_LT(SecondsUntilSilent(backend, 2.0), 2.0) << "once made, it plays and runs out";
}

TEST(AudioSystem, ChoosesTheBackendBySetting) {
  // This test does not use the fixture, so it has to choose the driver itself.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  {
    // The inner blocks destroy each system before the next is made, so two are not alive at once
    // while the active backend, which is static, is checked.
    eng::AudioSystem sdl(eng::AudioSettings{.backend = eng::AudioBackendKind::Sdl});
    EXPECT_STREQ(sdl.backend().name(), "sdl");
    EXPECT_EQ(&eng::AudioSystem::ActiveBackend(), &sdl.backend());
    auto& device = static_cast<eng::SdlAudioBackend&>(sdl.backend());
    // Without openLater the device is already playing when the constructor returns.
    EXPECT_EQ(device.device(), eng::SdlAudioBackend::Device::Playing);
  }
  {
    eng::AudioSystem later(
        eng::AudioSettings{.backend = eng::AudioBackendKind::Sdl, .openLater = true});
    auto& device = static_cast<eng::SdlAudioBackend&>(later.backend());
    EXPECT_EQ(device.device(), eng::SdlAudioBackend::Device::Closed);
    later.OpenDevice();
    // Asks only that opening has begun, since the device may still be opening at this point.
    EXPECT_NE(device.device(), eng::SdlAudioBackend::Device::Closed);
  }
  eng::AudioSystem silent(eng::AudioSettings{.backend = eng::AudioBackendKind::Null});
  EXPECT_STREQ(silent.backend().name(), "null");
}

}  // namespace
