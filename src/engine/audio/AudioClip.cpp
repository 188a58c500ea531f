#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {

const std::string kEmptyName;

// Converts raw PCM in any SDL format to interleaved S16 at the same rate and channel count.
bool ConvertToS16(const Uint8* data, Uint32 bytes, SDL_AudioFormat format, int channels, int rate,
                  std::vector<std::int16_t>& out) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), rate) < 0)
    return false;
  std::vector<Uint8> buf(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
  std::memcpy(buf.data(), data, bytes);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
  const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  out.resize(static_cast<std::size_t>(outBytes) / 2);
  std::memcpy(out.data(), buf.data(), out.size() * 2);
  return true;
}

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& interleaved) {
  std::vector<std::int16_t> pcm(interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
  return pcm;
}

}  // namespace

const std::vector<std::int16_t>& AudioClip::Data::Samples() const {
  std::call_once(made, [this] {
    if (!make) return;
    samples = ToPcm16(make());
    samples.resize(frames * static_cast<std::size_t>(channels), 0);
    make = nullptr;
    ready = true;
  });
  return samples;
}

AudioClip AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved,
                               int sampleRate, int channels) {
  return FromPcm16(std::move(name), ToPcm16(interleaved), sampleRate, channels);
}

AudioClip AudioClip::Lazy(std::string name, int sampleRate, int channels, std::size_t frames,
                          Generator make) {
  AudioClip clip;
  if (sampleRate <= 0 || channels <= 0 || !make) {
    Log::Error("audio clip '{}' has no valid format ({} Hz, {} channels)", name, sampleRate,
               channels);
    return clip;
  }
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  data->sampleRate = sampleRate;
  data->channels = channels;
  data->frames = frames;
  data->make = std::move(make);
  data->ready = false;
  clip.data_ = std::move(data);
  return clip;
}

bool AudioClip::ready() const { return !data_ || data_->ready; }

AudioClip AudioClip::FromPcm16(std::string name, std::vector<std::int16_t> interleaved,
                               int sampleRate, int channels) {
  AudioClip clip;
  if (sampleRate <= 0 || channels <= 0) {
    Log::Error("audio clip '{}' has no valid format ({} Hz, {} channels)", name, sampleRate,
               channels);
    return clip;
  }
  auto data = std::make_shared<Data>();
  data->name = std::move(name);
  // A trailing partial frame cannot be played; drop it.
  interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels));
  data->samples = std::move(interleaved);
  data->sampleRate = sampleRate;
  data->channels = channels;
  data->frames = data->samples.size() / static_cast<std::size_t>(channels);
  clip.data_ = std::move(data);
  return clip;
}

AudioClip AudioClip::Load(const std::string& path) {
  const bool isWav = path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".wav") == 0;
  std::vector<std::int16_t> pcm;
  if (isWav) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
      Log::Error("cannot load sound '{}': {}", path, SDL_GetError());
      return {};
    }
    bool ok = ConvertToS16(buf, len, spec.format, spec.channels, spec.freq, pcm);
    SDL_FreeWAV(buf);
    if (!ok) {
      Log::Error("cannot convert sound '{}': {}", path, SDL_GetError());
      return {};
    }
    return FromPcm16(BaseName(path), std::move(pcm), spec.freq, spec.channels);
  }
  // Other formats need SDL_mixer's decoders, which decode to the open device's format.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) {
    Log::Error("cannot load sound '{}': the audio device is not open", path);
    return {};
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    Log::Error("cannot load sound '{}': {}", path, Mix_GetError());
    return {};
  }
  bool ok = ConvertToS16(chunk->abuf, chunk->alen, format, channels, freq, pcm);
  Mix_FreeChunk(chunk);
  if (!ok) {
    Log::Error("cannot convert sound '{}': {}", path, SDL_GetError());
    return {};
  }
  return FromPcm16(BaseName(path), std::move(pcm), freq, channels);
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kEmptyName; }

std::size_t AudioClip::frames() const { return data_ ? data_->frames : 0; }

float AudioClip::length() const {
  return data_ ? static_cast<float>(frames()) / static_cast<float>(data_->sampleRate) : 0.0f;
}

std::span<const std::int16_t> AudioClip::samples() const {
  if (!data_) return {};
  const auto& samples = data_->Samples();
  return {samples.data(), samples.size()};
}

float AudioClip::Peak() const {
  int peak = 0;
  for (std::int16_t s : samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

}  // namespace eng
