#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <string>
#include <unordered_set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define PD_QUIET_ALSA 1
#endif

namespace eng {

namespace {

#ifdef PD_QUIET_ALSA
// While SDL looks for a sound device, ALSA writes its own errors straight to standard error: on a
// machine without a sound card that is eight lines before the game has said anything. Its error
// handler is switched off for the look and back on afterwards, so later faults still show.
class QuietAlsa {
 public:
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Ignore);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's default handler again
    if (lib_) dlclose(lib_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void Ignore(const char*, int, const char*, int, const char*, ...) {}
  void* lib_ = nullptr;
  SetHandler setHandler_ = nullptr;
};
#else
struct QuietAlsa {};
#endif

MixSamples SamplesOf(const AudioClip& clip) {
  const auto samples = clip.samples();
  return {samples.data(), clip.frames(), clip.channels(), clip.frequency()};
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(const AudioSettings& settings)
    : wantFrequency_(settings.frequency),
      wantChannels_(settings.channels),
      wantFrames_(settings.bufferFrames),
      owner_(kMaxVoices, 0),
      held_(kMaxVoices) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == Device::Opening) FinishOpening();  // so a short run still says how it went
  if (deviceId_) SDL_CloseAudioDevice(deviceId_);   // waits for the callback to return
  if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the opening worker or the game thread; it only records, the game thread logs.
SdlAudioBackend::Opened SdlAudioBackend::OpenDevice() {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    openError_ = std::string("cannot start SDL audio: ") + SDL_GetError();
    return Opened::Failed;
  }
  audioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = wantFrequency_;
  want.format = AUDIO_F32SYS;  // the mixer's own; SDL converts if the device wants another
  want.channels = static_cast<Uint8>(wantChannels_);
  want.samples = static_cast<Uint16>(wantFrames_);
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  deviceId_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                              SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!deviceId_) {
    openError_ = std::string("cannot open the audio device: ") + SDL_GetError();
    return Opened::Failed;
  }
  haveFrequency_ = have.freq;
  haveChannels_ = have.channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "?";
  return Opened::Yes;  // still paused: nothing mixes until the game thread starts it
}

bool SdlAudioBackend::Open() {
  if (device_ != Device::Closed) return device_ == Device::Playing;
  device_ = Device::Opening;
  opened_.store(OpenDevice(), std::memory_order_release);
  FinishOpening();
  return device_ == Device::Playing;
}

void SdlAudioBackend::OpenInBackground() {
  if (device_ != Device::Closed) return;
  device_ = Device::Opening;
  opener_ = std::thread([this] { opened_.store(OpenDevice(), std::memory_order_release); });
}

// A machine without a sound card is normal (servers, CI, containers): the reason goes to the log
// file only, and the audio system tells the player in one line that the game plays silently.
void SdlAudioBackend::FinishOpening() {
  if (opener_.joinable()) opener_.join();
  if (opened_.load(std::memory_order_acquire) == Opened::Yes) {
    Log::Info("audio: {} Hz, {} channels on driver '{}'", haveFrequency_, haveChannels_, driver_);
    StartPlaying();
    return;
  }
  Log::Info("audio: {}", openError_);
  Log::Warning("audio: no sound device, playing silently");
  device_ = Device::Failed;
  // Nothing will ever sound: the waiting voices go (their sources keep their own timing).
  voices_.clear();
  pending_.clear();
  std::fill(owner_.begin(), owner_.end(), 0);
  std::fill(held_.begin(), held_.end(), AudioClip());
}

// The voices asked for while the device was opening start now, from their beginnings: the
// first frames of a start have no sound to miss.
void SdlAudioBackend::StartPlaying() {
  mixer_.SetOutput(haveFrequency_, haveChannels_);
  device_ = Device::Playing;
  StartWaiting();
  SDL_PauseAudioDevice(deviceId_, 0);
}

// Starts the waiting voices whose clips are made; asks the maker for the others.
void SdlAudioBackend::StartWaiting() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    const Waiting& wait = it->second;
    const AudioClip& clip = held_[wait.slot];
    if (!clip.ready()) {
      maker_.Make(clip);
      ++it;
      continue;
    }
    mixer_.Start(wait.slot, SamplesOf(clip), wait.start);
    if (wait.paused) mixer_.SetPaused(wait.slot, true);
    it = pending_.erase(it);
  }
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) /
                             static_cast<std::size_t>(backend->haveChannels_);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

std::size_t SdlAudioBackend::FreeSlot() {
  for (std::size_t i = 0; i < kMaxVoices; ++i)
    if (owner_[i] == 0 && mixer_.Idle(i)) return i;
  return kMaxVoices;
}

VoiceId SdlAudioBackend::Start(const AudioClip& clip, const VoiceStart& start) {
  if (!clip || device_ == Device::Failed) return 0;
  const std::size_t slot = FreeSlot();
  if (slot == kMaxVoices) return 0;  // every voice busy: this sound stays silent
  const VoiceId id = next_++;
  if (next_ == 0) next_ = 1;
  owner_[slot] = id;
  held_[slot] = clip;
  voices_[id] = slot;
  if (device_ == Device::Playing && clip.ready()) {
    mixer_.Start(slot, SamplesOf(clip), start);
    return id;
  }
  pending_[id] = Waiting{slot, start, false};
  if (device_ == Device::Playing) maker_.Make(clip);  // a closed device makes nothing yet
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const std::size_t slot = it->second;
  if (pending_.erase(voice) > 0)
    held_[slot] = AudioClip();  // the mixer never saw it
  else
    mixer_.Stop(slot);  // the clip is let go once the mixer has
  owner_[slot] = 0;
  voices_.erase(it);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (auto wait = pending_.find(voice); wait != pending_.end())
    wait->second.paused = paused;
  else
    mixer_.SetPaused(it->second, paused);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (auto wait = pending_.find(voice); wait != pending_.end())
    wait->second.start.volume = volume;
  else
    mixer_.SetVolume(it->second, volume);
}

void SdlAudioBackend::Update() {
  if (device_ == Device::Opening && opened_.load(std::memory_order_acquire) != Opened::No)
    FinishOpening();
  if (device_ != Device::Playing) return;
  if (!pending_.empty()) StartWaiting();
  for (std::size_t slot = 0; slot < kMaxVoices; ++slot) {
    if (!mixer_.Idle(slot) || pending_.contains(owner_[slot])) continue;
    if (owner_[slot] != 0) {  // a single play that ran out
      voices_.erase(owner_[slot]);
      owner_[slot] = 0;
    }
    if (held_[slot]) held_[slot] = AudioClip();
  }
}

std::size_t SdlAudioBackend::heldClipCount() const {
  std::unordered_set<const void*> clips;
  for (const AudioClip& clip : held_)
    if (clip) clips.insert(clip.id());
  return clips.size();
}

}  // namespace eng
