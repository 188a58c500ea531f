#pragma once
// A scene with a sound manager on short synthetic clips, and the class-wide sound state reset
// around each test.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "ui/SoundManager.h"

namespace test {

inline eng::AudioClip ShortClip(const char* name, float seconds = 0.5f) {
  return eng::AudioClip::FromFloat(
      name, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.2f), 8000, 1);
}

class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() {
    eng::Prefs::OpenInMemory();
    SoundManager::ismutemusic = SoundManager::ismutesound = false;
    SoundManager::obj.Reset();
    eng::Log::SetIgnoreSwitch(true);  // the manager switches the log off; tests still read it
  }
  ~SoundFixture() override {
    SoundManager::ismutemusic = SoundManager::ismutesound = false;
    SoundManager::obj.Reset();
    eng::Log::SetEnabled(true);
    eng::Log::SetIgnoreSwitch(false);
    eng::Prefs::Close();
  }

  eng::AudioSource& Source(const char* name) {
    auto& s = eng::GameObject::Create(name).AddComponent<eng::AudioSource>();
    s.SetPlayOnAwake(false);
    return s;
  }

  /// A manager with one music source, four effect sources and named clips; created at once.
  SoundManager& MakeManager() {
    musicSource = &Source("music");
    s1 = &Source("s1");
    s2 = &Source("s2");
    s3 = &Source("s3");
    s4 = &Source("s4");
    auto& holder = eng::GameObject::Create("SoundManager");
    holder.SetActive(false);
    auto& sm = holder.AddComponent<SoundManager>();
    sm.MUSICSOURCE = {musicSource};
    sm.SORUCE1 = s1;
    sm.SOURCE2 = s2;
    sm.SOURCE3 = s3;
    sm.SOURCE4 = s4;
    sm.bg_music_clip = {ShortClip("track0", 2), ShortClip("track1", 2), ShortClip("track2", 2)};
    sm.source1clips = {ShortClip("click")};
    sm.source2clips = {ShortClip("coin"), ShortClip("double")};
    sm.source3clips = {ShortClip("button"), ShortClip("jump")};
    sm.source4clips = {ShortClip("engine", 5), ShortClip("other")};
    holder.SetActive(true);
    return sm;
  }

  eng::Engine engine;
  eng::AudioSource* musicSource = nullptr;
  eng::AudioSource *s1 = nullptr, *s2 = nullptr, *s3 = nullptr, *s4 = nullptr;
};

}  // namespace test
