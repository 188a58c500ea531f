#pragma once
// The audio system: owns the sound backend (SDL_mixer, or the silent null one for headless runs),
// applies the listener's master volume and pause, and reclaims finished voices once per frame.
// Audio runs on real time: the game's time scale does not slow, stop or pause it.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace eng {

enum class AudioBackendKind { Null, Sdl };

struct AudioSettings {
  AudioBackendKind backend = AudioBackendKind::Sdl;
  int frequency = 44100;
  int bufferFrames = 1024;
  int channels = 2;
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
  int order() const override { return 900; }
  void Update(float dt) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  float appliedVolume_ = -1;
  bool appliedPause_ = false;
};

}  // namespace eng
