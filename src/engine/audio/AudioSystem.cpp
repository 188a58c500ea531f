/*
 * Routes sounds to a backend and carries the listener's settings to it. The static listener calls
 * and the system share one AudioState, looked up in the current EngineContext; the listener
 * setters only store values there, and Update passes changes on to the backend once per call.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/EngineContext.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
struct AudioState {
  AudioSystem* current = nullptr;
  float volume = 1;
  bool pause = false;
  NullAudioBackend fallback;  // plays into nothing while no audio system exists
};
AudioState& State() { return EngineContext::Current().Get<AudioState>(); }
}  // namespace

float AudioListener::volume() { return State().volume; }
void AudioListener::SetVolume(float volume) { State().volume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return State().pause; }
void AudioListener::SetPause(bool paused) { State().pause = paused; }

AudioSystem::AudioSystem(const AudioSettings& settings) {
  if (settings.backend == AudioBackendKind::Sdl) {
    auto sdl = std::make_unique<SdlAudioBackend>(settings);
    // With openLater the device is not tried here, so the SDL backend is kept unopened. If Open
    // fails, sdl is destroyed and the null backend takes its place.
    if (settings.openLater || sdl->Open()) {
      sdl_ = sdl.get();
      backend_ = std::move(sdl);
    }
  }
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  if (State().current)
    Log::Error("audio: a second audio system was created; the newest one is current");
  State().current = this;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  State().current = this;
}

AudioSystem::~AudioSystem() {
  // Find may return null, which covers a state that does not exist. The comparison keeps an older
  // system from unregistering a newer one.
  if (AudioState* s = EngineContext::Current().Find<AudioState>(); s && s->current == this)
    s->current = nullptr;
}

void AudioSystem::OpenDevice() {
  if (sdl_) sdl_->OpenInBackground();
}

AudioSystem* AudioSystem::Current() { return State().current; }

AudioBackend& AudioSystem::ActiveBackend() {
  AudioState& s = State();
  return s.current ? s.current->backend() : static_cast<AudioBackend&>(s.fallback);
}

bool AudioSystem::Halted() {
  return AudioListener::pause() || (Engine::Exists() && Engine::Current().paused());
}

void AudioSystem::Update(float /*dt*/) {
  // appliedVolume_ starts at -1, outside the clamped range, so the first Update always sends the
  // volume.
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
