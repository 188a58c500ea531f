#pragma once
// Sound output over SDL_mixer: one mixer channel per playing voice, clips converted once to the
// device format (and per pitch) and cached while the clip lives. Runs with SDL_AUDIODRIVER=dummy.

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

struct AudioSettings;

class SdlMixerBackend final : public AudioBackend {
 public:
  /// Opens the audio device; check ok() afterwards (a failure is logged).
  explicit SdlMixerBackend(const AudioSettings& settings);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  bool ok() const { return open_; }
  const char* name() const override { return "sdl_mixer"; }
  VoiceId Start(const AudioClip& clip, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetMasterPaused(bool paused) override;
  std::size_t voiceCount() const override { return voices_.size(); }
  void Update() override;

  /// Device format actually opened (sample rate, channels).
  int deviceFrequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }
  /// Converted clip buffers held now.
  std::size_t cachedChunkCount() const { return chunks_.size(); }
  /// Bytes of device-format sound those buffers hold.
  std::size_t cachedBytes() const;

 private:
  struct Chunk {
    std::weak_ptr<const void> clipLife;
    std::vector<unsigned char> pcm;
    Mix_Chunk* chunk = nullptr;
    int voices = 0;
  };
  struct Voice {
    int channel = -1;
    Chunk* chunk = nullptr;
    bool paused = false;
    bool loop = false;
    bool waiting =
        false;  // started while the master pause held: its channel is reserved, not playing
  };
  using ChunkKey = std::pair<const void*, int>;  // clip id, pitch in hundredths

  Chunk* ChunkFor(const AudioClip& clip, float pitch);
  int FreeChannel();
  bool PlayOn(int channel, Chunk* chunk, bool loop, const char* name);
  void Release(std::unordered_map<VoiceId, Voice>::iterator it);

  bool open_ = false;
  bool masterPaused_ = false;
  int frequency_ = 0;
  int channels_ = 0;
  unsigned short format_ = 0;
  int maxChannels_ = 256;
  VoiceId next_ = 1;
  std::map<ChunkKey, std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;
};

}  // namespace eng
