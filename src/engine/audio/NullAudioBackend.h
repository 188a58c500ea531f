#pragma once
// The silent backend for headless runs and tests: it keeps the voices it was asked to play
// (clip, loop, volume, paused) so tests can see what would be heard.

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    AudioClip clip;
    VoiceStart start;
    bool paused = false;
  };

  const char* name() const override { return "null"; }
  VoiceId Start(const AudioClip& clip, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void SetMasterPaused(bool paused) override { masterPaused_ = paused; }
  std::size_t voiceCount() const override { return voices_.size(); }

  /// The live voice, or null.
  const Voice* Find(VoiceId voice) const;
  float masterVolume() const { return masterVolume_; }
  bool masterPaused() const { return masterPaused_; }
  /// Voices started since creation.
  std::size_t startedCount() const { return started_; }
  struct StartedVoice {
    std::string clip;
    std::uint64_t frame;  // the engine's frame count when it started
  };
  /// The latest starts, oldest first (at most kStartLog): sounds started and stopped again
  /// within one frame show here too.
  const std::deque<StartedVoice>& recentStarts() const { return recent_; }
  static constexpr std::size_t kStartLog = 256;

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::size_t started_ = 0;
  std::deque<StartedVoice> recent_;
  float masterVolume_ = 1;
  bool masterPaused_ = false;
};

}  // namespace eng
