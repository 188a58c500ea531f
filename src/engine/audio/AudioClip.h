#pragma once
// AudioClip: an immutable piece of 16-bit PCM sound (interleaved channels, a sample rate),
// made from synthesised samples or loaded from a file. Copies share the same samples.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// What a sound file may hold before it is refused: outside files are checked, never trusted.
struct SoundLimits {
  std::size_t maxFileBytes = 32u << 20;  // the encoded file
  std::size_t maxSamples = 32u << 20;    // decoded samples, every channel counted (64 MiB)
};

class AudioClip {
 public:
  /// An empty clip: tests false, length 0, plays nothing.
  AudioClip() = default;

  /// A clip from interleaved float samples in [-1, 1]; values outside are clamped.
  static AudioClip FromFloat(std::string name, const std::vector<float>& interleaved,
                             int sampleRate, int channels);
  /// A clip from interleaved signed 16-bit samples.
  static AudioClip FromPcm16(std::string name, std::vector<std::int16_t> interleaved,
                             int sampleRate, int channels);
  using Generator = std::function<std::vector<float>()>;
  /// A clip of known length whose samples are made on first need (played on a sound device,
  /// samples() or Peak()); until then it costs nothing, so silent runs never synthesise it.
  /// `make` returns interleaved floats; they are cut or padded to `frames` frames. Thread-safe.
  static AudioClip Lazy(std::string name, int sampleRate, int channels, std::size_t frames,
                        Generator make);
  /// Loads a WAV or an OGG Vorbis file, told apart by their first bytes. On failure (missing,
  /// damaged, too big, another format) logs one line and returns an empty clip.
  static AudioClip Load(const std::string& path, const SoundLimits& limits = {});
  /// The same from bytes in memory; `name` names the clip and the log lines.
  static AudioClip Decode(std::span<const std::uint8_t> bytes, std::string name,
                          const SoundLimits& limits = {});

  explicit operator bool() const { return data_ && data_->frames > 0; }
  const std::string& name() const;
  /// Seconds of sound at pitch 1.
  float length() const;
  int frequency() const { return data_ ? data_->sampleRate : 0; }
  int channels() const { return data_ ? data_->channels : 0; }
  /// Sample frames (one sample per channel each).
  std::size_t frames() const;
  std::span<const std::int16_t> samples() const;
  /// Whether the samples exist yet (false only for a lazy clip not yet needed).
  bool ready() const;
  /// Largest absolute sample as a fraction of full scale (0..1).
  float Peak() const;

  /// Same samples (copies of one clip compare equal).
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }
  /// Identifies the sample data; stays valid while any copy of the clip exists.
  const void* id() const { return data_.get(); }
  /// Expires once the last copy of the clip is gone (backends use it to drop cached buffers).
  std::weak_ptr<const void> Watch() const { return data_; }

 private:
  struct Data {
    std::string name;
    int sampleRate = 0;
    int channels = 1;
    std::size_t frames = 0;
    // Filled at creation, or once by `make` for a lazy clip.
    mutable std::vector<std::int16_t> samples;
    mutable Generator make;
    mutable std::once_flag made;
    mutable std::atomic<bool> ready{true};
    const std::vector<std::int16_t>& Samples() const;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace eng
