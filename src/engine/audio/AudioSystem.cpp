#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
AudioSystem* g_current = nullptr;
float g_volume = 1;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float volume) { g_volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_pause; }
void AudioListener::SetPause(bool paused) { g_pause = paused; }

AudioSystem::AudioSystem(const AudioSettings& settings) {
  if (settings.backend == AudioBackendKind::Sdl) {
    auto sdl = std::make_unique<SdlMixerBackend>(settings);
    if (sdl->ok())
      backend_ = std::move(sdl);
    else
      Log::Warning("audio: no sound device, playing silently");
  }
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  if (g_current) Log::Error("audio: a second audio system was created; the newest one is current");
  g_current = this;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  g_current = this;
}

AudioSystem::~AudioSystem() {
  if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

AudioBackend& AudioSystem::ActiveBackend() {
  static NullAudioBackend fallback;
  return g_current ? g_current->backend() : static_cast<AudioBackend&>(fallback);
}

bool AudioSystem::Halted() {
  return AudioListener::pause() || (Engine::Exists() && Engine::Current().paused());
}

void AudioSystem::Update(float /*dt*/) {
  if (AudioListener::volume() != appliedVolume_) {
    appliedVolume_ = AudioListener::volume();
    backend_->SetMasterVolume(appliedVolume_);
  }
  const bool halted = Halted();
  if (halted != appliedPause_) {
    appliedPause_ = halted;
    backend_->SetMasterPaused(halted);
  }
  backend_->Update();
}

}  // namespace eng
