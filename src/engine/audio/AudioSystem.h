#pragma once
// The audio system: owns the sound backend (SDL's audio device with the engine's mixer, or the
// silent null one for headless runs), applies the listener's master volume and pause, and
// reclaims finished voices once per frame. Audio runs on real time: the time scale never slows it.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace eng {

class SdlAudioBackend;

enum class AudioBackendKind { Null, Sdl };

struct AudioSettings {
  AudioBackendKind backend = AudioBackendKind::Sdl;
  int frequency = 44100;
  int bufferFrames = 1024;
  int channels = 2;
  /// Leaves the device closed until OpenDevice(), so a start does not wait for the sound system.
  bool openLater = false;
};

/// The global listener: master volume and a pause of everything that plays.
class AudioListener {
 public:
  static float volume();
  /// Master volume 0..1 (clamped).
  static void SetVolume(float volume);
  static bool pause();
  /// While paused no source advances or sounds; sources resume where they were.
  static void SetPause(bool paused);
};

class AudioSystem final : public System {
 public:
  /// Opens the backend the settings name; an SDL device that fails to open falls back to null.
  explicit AudioSystem(const AudioSettings& settings = {});
  /// Uses the given backend (tests).
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The audio system of the running engine, or null.
  static AudioSystem* Current();
  /// The backend sources play on: the current system's, else a silent one.
  static AudioBackend& ActiveBackend();
  /// Whether sources should hold still now (listener pause or the app is paused).
  static bool Halted();

  AudioBackend& backend() { return *backend_; }
  /// Opens the SDL device on a worker when it was left closed; sounds asked for meanwhile start
  /// once it plays. Does nothing on other backends or when already open.
  void OpenDevice();
  int order() const override { return 900; }
  void Update(float dt) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  SdlAudioBackend* sdl_ = nullptr;  // backend_ when it is the device, else null
  float appliedVolume_ = -1;
  bool appliedPause_ = false;
};

}  // namespace eng
