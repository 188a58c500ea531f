/*
 * Drives one main voice and a list of one-shots on the active audio backend, while keeping its own
 * clock to decide when they end. Play and PlayDelayed move the state from Stopped to Delayed or
 * Playing, and Advance, called from OnUpdate unless audio is halted, counts down the delay, moves
 * the position and retires finished sounds. The backend is never asked whether a voice has
 * finished. A voice id of 0 means no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Staying above zero matters because a one-shot's duration is its clip length divided by the
// pitch.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3.0f;
// Frame times summed in float fall a hair short of round lengths; a microsecond is enough.
constexpr float kSlack = 1e-5f;
}  // namespace

// State, position and voice ids keep their defaults: the ids belong to the original, and sharing
// them would let one source stop the other's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      clip_(other.clip_),
      loop_(other.loop_),
      mute_(other.mute_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() { StopVoices(); }

void AudioSource::SetClip(AudioClip clip) {
  // Clips compare by shared data, so setting the same clip again does not interrupt playback.
  if (clip == clip_) return;
  if (state_ != State::Stopped) {
    StopVoices();
    state_ = State::Stopped;
    paused_ = false;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // The stored volume is unchanged; this only sends the new effective volume to the live voices.
  SetVolume(volume_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend& backend = AudioSystem::ActiveBackend();
  if (voice_) backend.SetVolume(voice_, EffectiveVolume());
  for (const OneShot& s : oneShots_) backend.SetVolume(s.voice, EffectiveVolume(s.volumeScale));
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch); }

bool AudioSource::CanPlay() const {
  // The object's own switches decide, not whether its enable call has run yet: a controller
  // created earlier in the same scene build may start music on a source created after it.
  if (!enabled()) return false;
  // One inactive ancestor is enough to block playback.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  if (!CanPlay()) {
    Log::Warning("Can not play a disabled audio source ({})", gameObject().Name());
    return;
  }
  // Only the main voice is replaced; one-shots play on.
  if (voice_) AudioSystem::ActiveBackend().Stop(voice_);
  voice_ = 0;
  paused_ = false;
  position_ = 0;
  // Pitch and loop are frozen for this run, so the clock in Advance keeps matching the voice even
  // if the settings change meanwhile.
  playPitch_ = pitch_;
  playLoop_ = loop_;
  if (!clip_) {
    state_ = State::Stopped;
    return;
  }
  if (seconds > 0) {
    state_ = State::Delayed;
    delayLeft_ = seconds;
  } else {
    StartVoice(0);
  }
}

void AudioSource::StartVoice(float startOffset) {
  state_ = State::Playing;
  position_ = startOffset * playPitch_;
  voice_ = AudioSystem::ActiveBackend().Start(clip_, {playLoop_, EffectiveVolume(), playPitch_});
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (!clip) return;
  if (!CanPlay()) {
    Log::Warning("Can not play a disabled audio source ({})", gameObject().Name());
    return;
  }
  volumeScale = std::max(0.0f, volumeScale);
  VoiceId voice =
      AudioSystem::ActiveBackend().Start(clip, {false, EffectiveVolume(volumeScale), pitch_});
  // The time left is in real seconds: a 2-second clip at pitch 0.5 lasts 4. The scale is kept so
  // that later volume or mute changes can recompute this voice's loudness.
  oneShots_.push_back({voice, clip.length() / pitch_, volumeScale});
  paused_ = false;
}

void AudioSource::StopVoices() {
  AudioBackend& backend = AudioSystem::ActiveBackend();
  if (voice_) backend.Stop(voice_);
  voice_ = 0;
  for (const OneShot& s : oneShots_)
    if (s.voice) backend.Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::Stop() {
  StopVoices();
  state_ = State::Stopped;
  paused_ = false;
  position_ = 0;
  delayLeft_ = 0;
}

void AudioSource::Pause() {
  // With nothing playing the flag stays false, so a later Play is not affected by an earlier
  // Pause.
  if (paused_ || (state_ == State::Stopped && oneShots_.empty())) return;
  paused_ = true;
  AudioBackend& backend = AudioSystem::ActiveBackend();
  if (voice_) backend.SetPaused(voice_, true);
  for (const OneShot& s : oneShots_) backend.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioBackend& backend = AudioSystem::ActiveBackend();
  if (voice_) backend.SetPaused(voice_, false);
  for (const OneShot& s : oneShots_) backend.SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return state_ != State::Stopped || !oneShots_.empty();
}

void AudioSource::Advance(float realSeconds) {
  if (paused_ || realSeconds <= 0) return;
  if (state_ == State::Delayed) {
    delayLeft_ -= realSeconds;
    if (delayLeft_ > kSlack) {
      realSeconds = 0;
    } else {
      // With 0.1 s of delay left and a frame of 0.25 s, the voice starts now and 0.15 s counts as
      // already played.
      StartVoice(0);
      realSeconds = std::max(0.0f, -delayLeft_);  // the part of the frame after the delay
      delayLeft_ = 0;
    }
  }
  if (state_ == State::Playing) {
    // The position is in clip seconds, so real time is scaled by the pitch.
    position_ += realSeconds * playPitch_;
    const float length = clip_.length();
    if (position_ + kSlack >= length) {
      if (playLoop_ && length > 0) {
        // A 2-second loop at 2.3 continues at 0.3. The slack can make an end reached slightly
        // early come out just below zero, hence the max. The length test keeps fmod from dividing
        // by zero.
        position_ = std::max(0.0f, std::fmod(position_ + kSlack, length) - kSlack);
      } else {
        if (voice_) AudioSystem::ActiveBackend().Stop(voice_);
        voice_ = 0;
        state_ = State::Stopped;
        position_ = 0;
      }
    }
  }
  if (oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::ActiveBackend();
  std::erase_if(oneShots_, [&](OneShot& s) {
    s.remaining -= realSeconds;
    if (s.remaining > kSlack) return false;
    if (s.voice) backend.Stop(s.voice);
    return true;
  });
}

void AudioSource::OnEnable() {
  // The Stopped test keeps enabling from restarting a clip that was played before this call ran.
  if (playOnAwake_ && clip_ && state_ == State::Stopped) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnUpdate() {
  if (!AudioSystem::Halted()) Advance(Time::unscaledDeltaTime());
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
