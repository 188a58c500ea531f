#pragma once
// The engine's voice mixer: a fixed set of voice slots that the game thread fills and the sound
// device's thread mixes, the two sides talking through atomics only (no lock, no allocation).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// The samples a voice reads. They are shared with the clip, never copied, so whoever starts a
/// voice keeps the clip alive until its slot is idle again.
struct MixSamples {
  const std::int16_t* data = nullptr;
  std::size_t frames = 0;
  int channels = 1;
  int rate = 0;
};

class VoiceMixer {
 public:
  explicit VoiceMixer(std::size_t slots);
  ~VoiceMixer();
  VoiceMixer(const VoiceMixer&) = delete;
  VoiceMixer& operator=(const VoiceMixer&) = delete;

  // --- the game thread ---
  std::size_t slotCount() const { return count_; }
  /// The mixing side has let go of the slot: never used, stopped, or a single play run out.
  bool Idle(std::size_t slot) const;
  /// Fills an idle slot; the voice sounds from the next mix on.
  void Start(std::size_t slot, const MixSamples& samples, const VoiceStart& start);
  /// Ends the slot's voice; the slot turns idle once the mixing side has seen it.
  void Stop(std::size_t slot);
  void SetPaused(std::size_t slot, bool paused);
  void SetVolume(std::size_t slot, float volume);
  void SetMasterVolume(float volume) { masterVolume_.store(volume, std::memory_order_relaxed); }
  /// Holds every voice still (silence out) until released.
  void SetMasterPaused(bool paused) { masterPaused_.store(paused, std::memory_order_relaxed); }

  // --- the mixing side: the device's thread ---
  /// The output format. Only while no mix runs (before the device plays).
  void SetOutput(int rate, int channels);
  int outputRate() const { return outRate_; }
  int outputChannels() const { return outChannels_; }
  /// Writes `frames` frames of interleaved float output in [-1, 1].
  void Mix(float* out, std::size_t frames);

 private:
  struct Slot;
  bool TakeUp(Slot& slot);
  void Release(Slot& slot);
  void MixVoice(Slot& slot, float* out, std::size_t frames, float gain);

  std::unique_ptr<Slot[]> slots_;
  std::size_t count_ = 0;
  int outRate_ = 48000;
  int outChannels_ = 2;
  std::atomic<float> masterVolume_{1};
  std::atomic<bool> masterPaused_{false};
};

}  // namespace eng
