#pragma once
// A small synthesis toolkit for game sounds: band-limited oscillators, ADSR envelopes, pitch
// sweeps, biquad filters, drum voices and buffer helpers (mix, pan, echo, normalise).
// Buffers are float samples in [-1, 1]; mono unless a function says stereo (interleaved L, R).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// Attack, decay, sustain level, release (seconds, except sustain 0..1).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.08f;
  /// Level at `t` seconds into a note held for `held` seconds.
  float Level(float t, float held) const;
};

/// One synthesised note: an oscillator (optionally doubled and detuned), a pitch sweep,
/// vibrato and an envelope.
struct Tone {
  Wave wave = Wave::Sine;
  float freq = 440;      // Hz at the start
  float freqEnd = 0;     // Hz at the end of the sweep; 0 keeps `freq`
  float sweepTime = 0;   // seconds of the sweep; 0 sweeps over the whole note
  bool expSweep = true;  // sweep in pitch (exponential) rather than linearly in Hz
  float held = 0.1f;     // seconds before the release starts
  Envelope env;
  float gain = 1;
  float duty = 0.5f;  // pulse width of Square
  float vibratoHz = 0;
  float vibratoSemis = 0;  // vibrato depth in semitones
  float detuneCents = 0;   // non-zero adds a second oscillator this far up
  std::uint32_t seed = 1;  // noise seed
};

/// Seconds the tone sounds (held + release).
float ToneLength(const Tone& tone);
/// Adds `tone` into the mono `out` from `start` seconds on; grows `out` when needed.
void AddTone(std::vector<float>& out, int rate, float start, const Tone& tone);
/// A fresh mono buffer holding just `tone`.
std::vector<float> RenderTone(const Tone& tone, int rate = kSampleRate);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float midi);
/// Samples in `seconds` at `rate`.
inline std::size_t Samples(float seconds, int rate) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * static_cast<float>(rate) + 0.5f);
}

/// RBJ biquad filter on one channel.
class Biquad {
 public:
  static Biquad LowPass(int rate, float hz, float q = 0.7071f);
  static Biquad HighPass(int rate, float hz, float q = 0.7071f);
  static Biquad BandPass(int rate, float hz, float q = 1.0f);
  float Process(float x);
  /// Re-tunes a low-pass in place, keeping the filter state (for sweeps).
  void TuneLowPass(int rate, float hz, float q);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void LowPass(std::vector<float>& buf, int rate, float hz, float q = 0.7071f);
void HighPass(std::vector<float>& buf, int rate, float hz, float q = 0.7071f);
void BandPass(std::vector<float>& buf, int rate, float hz, float q = 1.0f);
/// Low-pass whose cutoff glides exponentially from `fromHz` to `toHz` across the buffer.
void SweepLowPass(std::vector<float>& buf, int rate, float fromHz, float toHz, float q = 0.7071f);

/// Adds `src` x gain into `dst` from sample `offset` on (both mono); grows `dst` when needed.
void Mix(std::vector<float>& dst, const std::vector<float>& src, float gain = 1,
         std::size_t offset = 0);
/// Adds mono `src` into stereo `dst` with constant-power pan (-1 left .. 1 right) from frame
/// `offsetFrames`; grows `dst` when needed.
void MixPanned(std::vector<float>& stereoDst, const std::vector<float>& src, float gain, float pan,
               std::size_t offsetFrames = 0);
/// Scales so the largest absolute sample is `peak`; returns the gain applied.
float Normalize(std::vector<float>& buf, float peak = 0.89f);
float PeakOf(const std::vector<float>& buf);
/// Root-mean-square level in dBFS (-inf for silence).
float RmsDb(const std::vector<float>& buf);
/// Scales to an RMS loudness of `rmsDb` dBFS unless that would put the peak above `peakCeiling`;
/// returns the gain applied. Keeps a set of sounds at even loudness.
float NormalizeLoudness(std::vector<float>& buf, float rmsDb, float peakCeiling = 0.89f);
/// Gentle tanh saturation: warms a sound and rounds off peaks.
void Saturate(std::vector<float>& buf, float drive = 1.5f);
/// Linear fade in and out at the ends (clicks at the edges are gone).
void FadeEdges(std::vector<float>& buf, int rate, float inSeconds, float outSeconds,
               int channels = 1);
/// Feedback echo (mono); `mix` is the wet level.
void Echo(std::vector<float>& buf, int rate, float delaySeconds, float feedback, float mix);

// --- drum voices (mono, normalised to about 1) ------------------------------------------
/// Kick: sine with a fast downward pitch drop and a click.
std::vector<float> Kick(int rate = kSampleRate, float punch = 1);
/// Snare: tuned body plus band-passed noise.
std::vector<float> Snare(int rate = kSampleRate);
/// Hi-hat: high-passed noise, closed (short) or open.
std::vector<float> HiHat(bool open, int rate = kSampleRate);
/// Hand clap: three quick noise bursts and a tail.
std::vector<float> Clap(int rate = kSampleRate);

}  // namespace eng::synth
