#pragma once
// Sound output on SDL's own audio device: the engine's VoiceMixer runs in the device callback
// and reads the clips' samples in place. The device may be opened on a worker, so a start never
// waits for the sound system; voices asked for before it plays are heard once it does, and a
// voice of a lazy clip not made yet once a worker has made it.

#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipMaker.h"
#include "engine/audio/VoiceMixer.h"

namespace eng {

struct AudioSettings;

class SdlAudioBackend final : public AudioBackend {
 public:
  enum class Device { Closed, Opening, Playing, Failed };
  /// Voices that can sound at once; a start beyond them stays silent.
  static constexpr std::size_t kMaxVoices = 128;

  /// Leaves the device closed until Open() or OpenInBackground().
  explicit SdlAudioBackend(const AudioSettings& settings);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  /// Opens the device now; false (and a log line) when there is none.
  bool Open();
  /// Opens the device on a worker thread; Update starts it playing once it is open.
  void OpenInBackground();
  Device device() const { return device_; }

  const char* name() const override { return "sdl"; }
  VoiceId Start(const AudioClip& clip, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMasterVolume(float volume) override { mixer_.SetMasterVolume(volume); }
  void SetMasterPaused(bool paused) override { mixer_.SetMasterPaused(paused); }
  std::size_t voiceCount() const override { return voices_.size(); }
  void Update() override;

  /// The format the device plays (0 until it is open).
  int deviceFrequency() const { return device_ == Device::Playing ? mixer_.outputRate() : 0; }
  int deviceChannels() const { return device_ == Device::Playing ? mixer_.outputChannels() : 0; }
  /// Clips whose samples are held for voices (each once, whatever the pitch).
  std::size_t heldClipCount() const;

 private:
  enum class Opened { No, Yes, Failed };
  struct Waiting {  // a voice asked for before the device plays or before its clip is made
    std::size_t slot;
    VoiceStart start;
    bool paused;
  };
  static void Callback(void* self, unsigned char* stream, int bytes);
  Opened OpenDevice();
  void StartPlaying();
  void StartWaiting();
  void FinishOpening();
  std::size_t FreeSlot();

  int wantFrequency_;
  int wantChannels_;
  int wantFrames_;
  VoiceMixer mixer_{kMaxVoices};
  Device device_ = Device::Closed;
  std::uint32_t deviceId_ = 0;
  bool audioInit_ = false;
  std::thread opener_;
  std::atomic<Opened> opened_{Opened::No};
  // Written by whoever opens the device, read by the game thread once `opened_` is set.
  std::string openError_;
  std::string driver_;
  int haveFrequency_ = 0;
  int haveChannels_ = 0;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, std::size_t> voices_;  // live voice -> its slot
  std::vector<VoiceId> owner_;                       // slot -> its live voice, 0 for none
  std::vector<AudioClip> held_;  // slot -> the clip its samples come from, until the slot idles
  std::unordered_map<VoiceId, Waiting> pending_;
  ClipMaker maker_;  // makes the clips of waiting voices once the device plays
};

}  // namespace eng
