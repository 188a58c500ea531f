/*
 * Turns WAV or OGG bytes, float samples or a deferred generator into immutable 16-bit clips. Load
 * checks the size and reads the file, then hands the bytes to Decode, which picks a decoder by the
 * leading magic; the decoder fills a sample vector, a rate and a channel count, and FromPcm16
 * wraps them in the shared Data block. Lazy instead stores a generator, which the first request
 * for samples runs exactly once. Failures log and yield a clip without Data, so the accessors test
 * data_ before using it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/StbVorbisConfig.h"
#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

namespace {

// name() returns a reference, so an empty clip needs a string that outlives the call.
const std::string kEmptyName;

// Converts raw PCM in any SDL format to interleaved S16 at the same rate and channel count.
bool ConvertToS16(const Uint8* data, Uint32 bytes, SDL_AudioFormat format, int channels, int rate,
                  std::vector<std::int16_t>& out) {
  // SDL converts in place, so the buffer must be len_mult times the input size to leave room for
  // growth. For example, 100 bytes of 8-bit sound become 200 bytes of S16, which gives 100 output
  // samples.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), rate) < 0)
    return false;
  std::vector<Uint8> buf(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
  std::memcpy(buf.data(), data, bytes);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
  // len_cvt is only meaningful after a conversion; when the input is already S16, the byte count
  // is unchanged.
  const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  out.resize(static_cast<std::size_t>(outBytes) / 2);
  std::memcpy(out.data(), buf.data(), out.size() * 2);
  return true;
}

constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Both decoders call this before using the channel count for sizes or conversion, so later code
// can rely on 1 to 8 channels, which also fits the Uint8 that SDL takes.
bool FormatOk(const std::string& name, int rate, int channels) {
  if (rate >= kMinRate && rate <= kMaxRate && channels >= 1 && channels <= kMaxChannels)
    return true;
  Log::Error("cannot load sound '{}': {} Hz with {} channels is not a playable format", name, rate,
             channels);
  return false;
}

bool TooLong(const std::string& name, std::size_t samples, const SoundLimits& limits) {
  // A sound of exactly maxSamples passes. The count covers all channels, so one second of stereo
  // at 44100 Hz counts as 88200.
  if (samples <= limits.maxSamples) return false;
  Log::Error("cannot load sound '{}': more than {} samples", name, limits.maxSamples);
  return true;
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
  // The lowest byte comes first: 24 08 00 00 in hex reads as 0x0824, or 2084. The top byte is
  // widened to unsigned before its shift, because 0x80 or more would otherwise reach the sign bit
  // of int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// SDL sizes its buffer from a chunk's claimed length before reading, so a few hundred bytes that
// claim four gigabytes would ask for four gigabytes. A chunk may not claim more than the file
// holds: a cut-off sound chunk is shortened to what is there (a cut recording still plays), any
// other overrun is damage. Returns the bytes to decode (`fixed` when one was shortened), or
// nothing.
std::optional<std::span<const std::uint8_t>> CheckWavChunks(std::span<const std::uint8_t> bytes,
                                                            std::vector<std::uint8_t>& fixed) {
  // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE". The loop needs a whole
  // 8-byte chunk header, which also keeps the subtraction for `left` from wrapping below zero.
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::size_t left = bytes.size() - at - 8;
    const std::uint32_t claimed = ReadLe32(bytes.data() + at + 4);
    if (claimed > left) {
      if (std::memcmp(bytes.data() + at, "data", 4) != 0) return std::nullopt;
      // The input is read-only, so the corrected size goes into a copy. In a 100-byte file with a
      // data chunk at 36 that claims 1000 bytes, left is 56, and 56 is written back low byte
      // first. The cast loses nothing, since left is below a 32-bit claim.
      fixed.assign(bytes.begin(), bytes.end());
      const auto size = static_cast<std::uint32_t>(left);
      for (int i = 0; i < 4; ++i) fixed[at + 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
      return std::span<const std::uint8_t>(fixed);
    }
    // A claim of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + claimed + (claimed & 1);  // chunks are padded to an even length
  }
  return bytes;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
               const SoundLimits& limits, std::vector<std::int16_t>& pcm, int& rate,
               int& channels) {
  // Must outlive the decoding below, because the checked span may point into it.
  std::vector<std::uint8_t> fixed;
  const auto checked = CheckWavChunks(bytes, fixed);
  if (!checked) {
    Log::Error("cannot load sound '{}': a chunk claims more than the file holds", name);
    return false;
  }
  bytes = *checked;
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close the stream itself, on failure too, so rw is not released here.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    Log::Error("cannot load sound '{}': {}", name, SDL_GetError());
    return false;
  }
  // From here on, each return frees SDL's buffer through SDL_FreeWAV.
  std::unique_ptr<Uint8, void (*)(Uint8*)> hold(buf, SDL_FreeWAV);
  rate = spec.freq;
  channels = spec.channels;
  if (!FormatOk(name, rate, channels)) return false;
  // The limit is tested on the source format before the conversion allocates its buffers: 4000
  // bytes of 32-bit sound count as 1000 samples.
  const std::size_t sampleBytes = std::max(1, SDL_AUDIO_BITSIZE(spec.format) / 8);
  if (TooLong(name, len / sampleBytes, limits)) return false;
  if (!ConvertToS16(buf, len, spec.format, channels, rate, pcm)) {
    Log::Error("cannot convert sound '{}': {}", name, SDL_GetError());
    return false;
  }
  return true;
}

// Decodes in slices so a stream that claims little and unpacks to a lot stops at the limit.
bool DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name,
               const SoundLimits& limits, std::vector<std::int16_t>& pcm, int& rate,
               int& channels) {
  int error = 0;
  stb_vorbis* vorbis =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!vorbis) {
    Log::Error("cannot load sound '{}': not a readable OGG Vorbis stream (error {})", name, error);
    return false;
  }
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> hold(vorbis, stb_vorbis_close);
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  rate = static_cast<int>(info.sample_rate);
  channels = info.channels;
  if (!FormatOk(name, rate, channels)) return false;
  // The slice holds 4096 frames whatever the channel count. The decoder takes its capacity in
  // shorts but returns frames per channel, hence the multiplication by channels below.
  std::vector<short> slice(4096u * static_cast<std::size_t>(channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(vorbis, channels, slice.data(),
                                                                static_cast<int>(slice.size()));
    if (frames <= 0) break;  // the end, or damage after which the sound so far is kept
    const std::size_t samples = static_cast<std::size_t>(frames) * channels;
    // Tested before the insert, so pcm never grows past the limit, not even by one slice.
    if (TooLong(name, pcm.size() + samples, limits)) return false;
    pcm.insert(pcm.end(), slice.begin(), slice.begin() + static_cast<std::ptrdiff_t>(samples));
  }
  return true;
}

std::string BaseName(const std::string& path) {
  // Both slash styles are accepted and only the last extension goes: "sfx/door.open.ogg" gives
  // "door.open". The dot is searched after the folder is cut off, so a dot in a folder name does
  // no harm.
  auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& interleaved) {
  std::vector<std::int16_t> pcm(interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    // Clamping comes first because a value beyond full scale would not fit 16 bits. Scaling by
    // 32767 is symmetric: -1 gives -32767 and 1 gives 32767.
    float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
  return pcm;
}

}  // namespace

const std::vector<std::int16_t>& AudioClip::Data::Samples() const {
  // Threads that arrive while the generator runs wait here and then read the finished vector. If
  // the generator throws, the flag stays unset and the next caller tries again.
  std::call_once(made, [this] {
    // Clips built from PCM have no generator; their samples are already in place.
    if (!make) return;
    samples = ToPcm16(make());
    // frames was announced before the samples existed, so the data is made to fit it: 1000 stereo
    // frames always give 2000 values, with silence filling a shortfall.
    samples.resize(frames * static_cast<std::size_t>(channels), 0);
    // Dropping the generator releases whatever it captured. The ready flag is set last, so a
    // thread that sees it true can count on complete samples.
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
  // The flag starts out true, so a lazy clip has to clear it before the data is shared.
  data->ready = false;
  clip.data_ = std::move(data);
  return clip;
}

// An empty clip counts as ready, as there is nothing to make.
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
  // Trimming leaves whole frames only: 7 stereo samples become 6, which is 3 frames. The frame
  // count below is read from data->samples, because `interleaved` has been moved from.
  data->samples = std::move(interleaved);
  data->sampleRate = sampleRate;
  data->channels = channels;
  data->frames = data->samples.size() / static_cast<std::size_t>(channels);
  clip.data_ = std::move(data);
  return clip;
}

AudioClip AudioClip::Load(const std::string& path, const SoundLimits& limits) {
  std::error_code error;
  // The error_code overload reports a missing file without throwing. The size is checked before
  // the buffer is allocated, so an oversized file costs no memory.
  const auto size = std::filesystem::file_size(path, error);
  if (error) {
    Log::Error("cannot load sound '{}': {}", path, error.message());
    return {};
  }
  if (size > limits.maxFileBytes) {
    Log::Error("cannot load sound '{}': {} bytes, more than {}", path, size, limits.maxFileBytes);
    return {};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  // A read that comes up short also fails here, for instance when the file shrank after its size
  // was taken.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    Log::Error("cannot load sound '{}': the file cannot be read", path);
    return {};
  }
  return Decode(bytes, BaseName(path), limits);
}

AudioClip AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name,
                            const SoundLimits& limits) {
  auto starts = [&](const char* magic, std::size_t at = 0) {
    const std::size_t n = std::strlen(magic);
    // The length is compared first, so short or empty input never reads past its end.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
  };
  // Repeated here because callers may pass bytes that did not come through Load.
  if (bytes.size() > limits.maxFileBytes) {
    Log::Error("cannot load sound '{}': {} bytes, more than {}", name, bytes.size(),
               limits.maxFileBytes);
    return {};
  }
  std::vector<std::int16_t> pcm;
  int rate = 0, channels = 0;
  // Other formats also use a RIFF container, so the type at offset 8 must match too.
  if (starts("RIFF") && starts("WAVE", 8)) {
    if (!DecodeWav(bytes, name, limits, pcm, rate, channels)) return {};
  } else if (starts("OggS")) {
    if (!DecodeOgg(bytes, name, limits, pcm, rate, channels)) return {};
  } else {
    Log::Error("cannot load sound '{}': not a WAV or OGG file", name);
    return {};
  }
  // Catches a well-formed file without audio, and an OGG stream that breaks before its first
  // decoded frame.
  if (pcm.empty()) {
    Log::Error("cannot load sound '{}': it holds no sound", name);
    return {};
  }
  return FromPcm16(std::move(name), std::move(pcm), rate, channels);
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kEmptyName; }

std::size_t AudioClip::frames() const { return data_ ? data_->frames : 0; }

float AudioClip::length() const {
  // The division is sound because no Data is created with a rate of zero or less: 22050 frames at
  // 44100 Hz last 0.5 seconds.
  return data_ ? static_cast<float>(frames()) / static_cast<float>(data_->sampleRate) : 0.0f;
}

std::span<const std::int16_t> AudioClip::samples() const {
  if (!data_) return {};
  // On a lazy clip this runs the generator on the calling thread, or waits for one already
  // running. The span stays valid while some copy of the clip exists.
  const auto& samples = data_->Samples();
  return {samples.data(), samples.size()};
}

float AudioClip::Peak() const {
  int peak = 0;
  // Widened to int first, since the magnitude of -32768 does not fit 16 bits.
  for (std::int16_t s : samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

}  // namespace eng
