#pragma once
// AudioSource: a component that plays a clip (looping or once, after an optional delay), plus
// one-shot sounds layered on top. It times itself on real time, so is-playing holds on every
// backend: a clip played once stops playing after length / pitch real seconds.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource final : public ComponentT<AudioSource> {
 public:
  AudioSource() = default;
  /// Copies the settings (clip, loop, volume, ...); the copy starts stopped.
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  const AudioClip& clip() const { return clip_; }
  /// Changing the clip stops what plays.
  void SetClip(AudioClip clip);
  bool loop() const { return loop_; }
  /// Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  /// A muted source keeps playing (and timing) silently.
  void SetMute(bool mute);
  float volume() const { return volume_; }
  /// 0..1 (clamped); applies at once.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  /// Playback speed 0.05..3 (clamped); takes effect at the next Play.
  void SetPitch(float pitch);
  bool playOnAwake() const { return playOnAwake_; }
  /// Play when the component is enabled.
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  /// Plays the clip from its start, replacing what played. Needs an enabled source on an
  /// object switched on (a disabled one logs a warning and does nothing).
  void Play();
  /// Plays after `seconds` of real time; the source counts as playing during the wait.
  void PlayDelayed(float seconds);
  /// Layers `clip` once on top, at volume() x volumeScale; Stop ends it too.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  void Stop();
  /// Holds playback (isPlaying turns false) until UnPause.
  void Pause();
  void UnPause();

  /// Playing, waiting for a delayed start, or sounding a one-shot.
  bool isPlaying() const;
  /// Position in the clip in seconds (0 while stopped or waiting).
  float time() const { return state_ == State::Playing || paused_ ? position_ : 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  /// Advances the timing by `realSeconds` (the per-frame call does this with the frame's real
  /// time).
  void Advance(float realSeconds);

 private:
  enum class State { Stopped, Delayed, Playing };
  struct OneShot {
    VoiceId voice;
    float remaining;
    float volumeScale;
  };
  bool CanPlay() const;
  void StartVoice(float startOffset);
  void StopVoices();
  float EffectiveVolume(float scale = 1) const { return mute_ ? 0 : volume_ * scale; }

  AudioClip clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool playOnAwake_ = true;

  State state_ = State::Stopped;
  bool paused_ = false;
  float delayLeft_ = 0;
  float position_ = 0;
  float playPitch_ = 1;
  bool playLoop_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
