#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// A slot changes hands by generation: the game thread writes the plain fields while the slot is
// idle, then publishes a new `started` generation; the mixer takes the fields up when it sees
// it and hands the slot back by storing that generation in `released`.
struct VoiceMixer::Slot {
  // Written by the game thread only while idle; read by the mixer after `started` changed.
  MixSamples samples;
  bool loop = false;
  float pitch = 1;

  std::atomic<std::uint32_t> started{0};
  std::atomic<std::uint32_t> stopped{0};
  std::atomic<std::uint32_t> released{0};
  std::atomic<float> volume{1};
  std::atomic<bool> paused{false};

  // The game thread's own count of the generations it handed out.
  std::uint32_t generation = 0;

  // The mixer's own state.
  std::uint32_t seen = 0;  // the latest generation taken up
  bool active = false;
  double position = 0;  // in source frames
  double step = 1;      // source frames per output frame
  float gain = 0;       // the gain the last mix ended on, so changes ramp instead of click
};

VoiceMixer::VoiceMixer(std::size_t slots) : slots_(new Slot[slots]), count_(slots) {}

VoiceMixer::~VoiceMixer() = default;

bool VoiceMixer::Idle(std::size_t slot) const {
  const Slot& s = slots_[slot];
  return s.released.load(std::memory_order_acquire) == s.generation;
}

void VoiceMixer::Start(std::size_t slot, const MixSamples& samples, const VoiceStart& start) {
  Slot& s = slots_[slot];
  s.samples = samples;
  s.loop = start.loop;
  s.pitch = start.pitch > 0 ? start.pitch : 1.0f;
  s.volume.store(start.volume, std::memory_order_relaxed);
  s.paused.store(false, std::memory_order_relaxed);
  if (++s.generation == 0) s.generation = 1;  // 0 is "never started"
  s.started.store(s.generation, std::memory_order_release);
}

void VoiceMixer::Stop(std::size_t slot) {
  Slot& s = slots_[slot];
  s.stopped.store(s.generation, std::memory_order_release);
}

void VoiceMixer::SetPaused(std::size_t slot, bool paused) {
  slots_[slot].paused.store(paused, std::memory_order_relaxed);
}

void VoiceMixer::SetVolume(std::size_t slot, float volume) {
  slots_[slot].volume.store(volume, std::memory_order_relaxed);
}

void VoiceMixer::SetOutput(int rate, int channels) {
  outRate_ = std::max(1, rate);
  outChannels_ = std::max(1, channels);
}

// Returns whether the slot has a voice to play now.
bool VoiceMixer::TakeUp(Slot& s) {
  const std::uint32_t started = s.started.load(std::memory_order_acquire);
  if (started != s.seen) {
    s.seen = started;
    s.active = s.samples.data && s.samples.frames > 0 && s.samples.rate > 0;
    s.position = 0;
    s.step = static_cast<double>(s.samples.rate) * s.pitch / outRate_;
    s.gain = -1;  // no ramp into a fresh voice: it starts at its own volume
    if (!s.active) Release(s);
  }
  if (s.active && s.stopped.load(std::memory_order_acquire) == s.seen) Release(s);
  return s.active;
}

void VoiceMixer::Release(Slot& s) {
  s.active = false;
  s.released.store(s.seen, std::memory_order_release);
}

void VoiceMixer::Mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * static_cast<std::size_t>(outChannels_), 0.0f);
  const bool paused = masterPaused_.load(std::memory_order_relaxed);
  const float master = std::clamp(masterVolume_.load(std::memory_order_relaxed), 0.0f, 1.0f);
  for (std::size_t i = 0; i < count_; ++i) {
    Slot& s = slots_[i];
    if (!TakeUp(s) || paused || s.paused.load(std::memory_order_relaxed)) continue;
    const float gain = std::clamp(s.volume.load(std::memory_order_relaxed), 0.0f, 1.0f) * master;
    MixVoice(s, out, frames, gain);
  }
  // Voices are summed at full precision and only the sum is limited, so a loud moment clips
  // once here instead of wrapping around in an integer sum.
  for (std::size_t i = 0, n = frames * static_cast<std::size_t>(outChannels_); i < n; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Resamples by linear interpolation at the voice's own step, so a pitch is only a different
// step through the same shared samples. A loop interpolates its last frame into its first.
void VoiceMixer::MixVoice(Slot& s, float* out, std::size_t frames, float gain) {
  const MixSamples& src = s.samples;
  const std::size_t inCh = static_cast<std::size_t>(src.channels);
  const std::size_t outCh = static_cast<std::size_t>(outChannels_);
  const double length = static_cast<double>(src.frames);
  const float from = s.gain < 0 ? gain : s.gain;
  const float scale = 1.0f / 32768.0f;
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t index = static_cast<std::size_t>(s.position);
    std::size_t next = index + 1;
    if (next >= src.frames) next = s.loop ? 0 : index;
    const float t = static_cast<float>(s.position - static_cast<double>(index));
    const std::int16_t* a = src.data + index * inCh;
    const std::int16_t* b = src.data + next * inCh;
    const float left = (a[0] + (b[0] - a[0]) * t) * scale;
    const float right = inCh > 1 ? (a[1] + (b[1] - a[1]) * t) * scale : left;
    const float g = from + (gain - from) * static_cast<float>(f) / static_cast<float>(frames);
    float* o = out + f * outCh;
    if (outCh == 1) {
      o[0] += 0.5f * (left + right) * g;
    } else {
      o[0] += left * g;
      o[1] += right * g;
    }
    s.position += s.step;
    if (s.position >= length) {
      if (!s.loop) {
        Release(s);
        break;
      }
      s.position = std::fmod(s.position, length);
    }
  }
  s.gain = gain;
}

}  // namespace eng
