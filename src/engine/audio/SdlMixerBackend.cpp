#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

constexpr int kInitialChannels = 16;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_mixer marks a paused channel with the tick count, so a pause in SDL's very first
// millisecond would read as "not paused"; wait that millisecond out.
void PauseChannel(int channel) {
  if (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(channel);
}

}  // namespace

// A machine without a sound card is normal (servers, CI, containers): the reason goes to the log
// file only, and the audio system tells the player in one line that the game plays silently.
SdlMixerBackend::SdlMixerBackend(const AudioSettings& settings) {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("audio: cannot start SDL audio: {}", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.channels,
                    settings.bufferFrames) != 0) {
    Log::Info("audio: cannot open the audio device: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  Mix_AllocateChannels(kInitialChannels);
  channelOwner_.assign(kInitialChannels, 0);
  open_ = true;
  Log::Info("audio: {} Hz, {} channels on driver '{}'", frequency_, channels_,
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  voices_.clear();
  for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk->chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixerBackend::Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip, float pitch) {
  const int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
  ChunkKey key{clip.id(), pitchKey};
  if (auto it = chunks_.find(key); it != chunks_.end()) {
    if (!it->second->clipLife.expired()) return it->second.get();
    // Same address, new clip: the old buffer may only go once nothing plays it.
    if (it->second->voices > 0) return nullptr;
    Mix_FreeChunk(it->second->chunk);
    chunks_.erase(it);
  }
  // Playing faster is converting from a higher source rate to the device rate.
  const int sourceRate =
      std::max(1, static_cast<int>(std::lround(clip.frequency() * pitchKey / 100.0)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), sourceRate,
                        format_, static_cast<Uint8>(channels_), frequency_) < 0) {
    Log::Error("audio: cannot convert clip '{}': {}", clip.name(), SDL_GetError());
    return nullptr;
  }
  auto chunk = std::make_unique<Chunk>();
  const auto samples = clip.samples();
  const std::size_t bytes = samples.size() * sizeof(std::int16_t);
  chunk->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(chunk->pcm.data(), samples.data(), bytes);
  if (cvt.needed) {
    cvt.buf = chunk->pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Error("audio: cannot convert clip '{}': {}", clip.name(), SDL_GetError());
      return nullptr;
    }
    chunk->pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  } else {
    chunk->pcm.resize(bytes);
  }
  chunk->pcm.shrink_to_fit();
  chunk->chunk = Mix_QuickLoad_RAW(chunk->pcm.data(), static_cast<Uint32>(chunk->pcm.size()));
  if (!chunk->chunk) {
    Log::Error("audio: cannot prepare clip '{}': {}", clip.name(), Mix_GetError());
    return nullptr;
  }
  chunk->clipLife = clip.Watch();
  Chunk* raw = chunk.get();
  chunks_[key] = std::move(chunk);
  return raw;
}

std::size_t SdlMixerBackend::cachedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, chunk] : chunks_) bytes += chunk->pcm.size();
  return bytes;
}

int SdlMixerBackend::FreeChannel() {
  for (std::size_t i = 0; i < channelOwner_.size(); ++i)
    if (channelOwner_[i] == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  const int have = static_cast<int>(channelOwner_.size());
  if (have >= maxChannels_) return -1;
  const int want = std::min(maxChannels_, have * 2);
  Mix_AllocateChannels(want);
  channelOwner_.resize(static_cast<std::size_t>(want), 0);
  return have;
}

VoiceId SdlMixerBackend::Start(const AudioClip& clip, const VoiceStart& start) {
  if (!open_ || !clip) return 0;
  Chunk* chunk = ChunkFor(clip, start.pitch);
  if (!chunk) return 0;
  const int channel = FreeChannel();
  if (channel < 0) return 0;  // every channel busy: this sound stays silent
  Mix_Volume(channel, MixVolume(start.volume));
  // Under the master pause the sound waits with its channel reserved: playing and pausing at
  // once would let the mixer thread play part of it in between.
  if (!masterPaused_ && !PlayOn(channel, chunk, start.loop, clip.name().c_str())) return 0;
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;
  channelOwner_[static_cast<std::size_t>(channel)] = id;
  ++chunk->voices;
  voices_[id] = Voice{channel, chunk, false, start.loop, masterPaused_};
  return id;
}

bool SdlMixerBackend::PlayOn(int channel, Chunk* chunk, bool loop, const char* name) {
  if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) {
    Log::Error("audio: cannot play clip '{}': {}", name, Mix_GetError());
    return false;
  }
  return true;
}

void SdlMixerBackend::Release(std::unordered_map<VoiceId, Voice>::iterator it) {
  channelOwner_[static_cast<std::size_t>(it->second.channel)] = 0;
  --it->second.chunk->voices;
  voices_.erase(it);
}

void SdlMixerBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Mix_HaltChannel(it->second.channel);
  Release(it);
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  v.paused = paused;
  if (v.waiting) {
    if (!paused && !masterPaused_) {
      v.waiting = false;
      PlayOn(v.channel, v.chunk, v.loop, "waiting voice");
    }
    return;
  }
  if (paused)
    PauseChannel(v.channel);
  else if (!masterPaused_)
    Mix_Resume(v.channel);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end())
    Mix_Volume(it->second.channel, MixVolume(volume));
}

void SdlMixerBackend::SetMasterVolume(float volume) {
  if (open_) Mix_MasterVolume(MixVolume(volume));
}

void SdlMixerBackend::SetMasterPaused(bool paused) {
  masterPaused_ = paused;
  if (!open_) return;
  for (auto& [id, v] : voices_) {
    if (v.waiting) {
      if (!paused && !v.paused) {
        v.waiting = false;
        PlayOn(v.channel, v.chunk, v.loop, "waiting voice");
      }
    } else if (paused) {
      PauseChannel(v.channel);
    } else if (!v.paused) {
      Mix_Resume(v.channel);
    }
  }
}

void SdlMixerBackend::Update() {
  if (!open_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    auto next = std::next(it);
    if (!it->second.waiting && !Mix_Playing(it->second.channel)) Release(it);
    it = next;
  }
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second->voices == 0 && it->second->clipLife.expired()) {
      Mix_FreeChunk(it->second->chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
