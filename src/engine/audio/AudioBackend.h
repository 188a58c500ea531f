#pragma once
// The sound output behind audio sources: starts, stops, pauses and sets the volume of voices.
// Sources keep their own play timing, so every backend (SDL's device or the silent null one)
// reports the same is-playing state.

#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace eng {

/// A started sound; 0 means "none" (the backend had no room or no device).
using VoiceId = std::uint32_t;

struct VoiceStart {
  bool loop = false;
  float volume = 1;  // 0..1, mute already applied
  float pitch = 1;   // playback speed factor
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Starts a voice at the clip's beginning; returns 0 when nothing could be started.
  virtual VoiceId Start(const AudioClip& clip, const VoiceStart& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// The listener's volume, applied on top of every voice.
  virtual void SetMasterVolume(float volume) = 0;
  /// Pauses or resumes every voice at once (voices paused on their own stay paused).
  virtual void SetMasterPaused(bool paused) = 0;
  /// Voices started and not yet stopped or run out.
  virtual std::size_t voiceCount() const = 0;
  /// Once per frame: reclaims voices that ran out and buffers of clips that are gone.
  virtual void Update() {}
};

}  // namespace eng
