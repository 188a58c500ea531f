/*
 * Builds short sounds as float sample buffers: an oscillator shaped by an envelope is added into a
 * mono buffer, then filtered, mixed, echoed or levelled in place. AddTone is the centre of it,
 * drawing on Oscillate for the waveform and Envelope::Level for the loudness, and the drum voices
 * at the end chain it with the filters and buffer helpers. State such as phase, noise and filter
 * history lives in locals or in a Biquad object, so the same arguments give the same samples. The
 * drums normalise last, because the steps before it change the peak.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Smooths the jump of a saw or pulse edge over one sample (PolyBLEP), which keeps high notes
// from sounding buzzy and metallic.
float PolyBlep(float t, float dt) {
  // t is the phase in cycles and dt the phase advance per sample. Right after the wrap the result
  // rises from -1 to 0, so a saw at phase 0, naively -1, comes out as -1 - (-1) = 0, the middle of
  // its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  // The last sample before the wrap mirrors this, rising from 0 towards 1.
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// A xorshift generator: a state of 0 would stay 0 for good, so AddTone turns seed 0 into 1. The
// division maps the 32-bit state onto -1..1.
struct Noise {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// A sine table read with linear interpolation: far cheaper than sin() per sample and clean to
// well below audibility (2048 points).
constexpr int kSineSize = 2048;
// The table has one entry more than its 2048 intervals, so interpolation in the last interval can
// read i + 1. It is filled once, on first use.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(kTwoPi * i / kSineSize);
    return t;
  }();
  return table;
}

float FastSin(float phase) {  // phase in [0, 1)
  const auto& t = SineTable();
  const float x = phase * kSineSize;
  // The clamp keeps i + 1 inside the table even when rounding brings the phase to 1: i is then
  // 2047 and the fraction 1, which reads the final entry.
  const int i = std::clamp(static_cast<int>(x), 0, kSineSize - 1);
  return t[i] + (t[i + 1] - t[i]) * (x - static_cast<float>(i));
}

float Oscillate(Wave wave, float phase, float dt, float duty, Noise& noise) {
  switch (wave) {
    case Wave::Sine:
      return FastSin(phase);
    case Wave::Square: {
      float v = phase < duty ? 1.0f : -1.0f;
      v += PolyBlep(phase, dt);
      // Moves the falling edge at `duty` to phase 0, so the same correction serves both edges.
      // With duty 0.5 and phase 0.5, shifted wraps to 0 and v becomes -1 - (-1) = 0, halfway down.
      float shifted = phase + 1.0f - duty;
      if (shifted >= 1.0f) shifted -= 1.0f;
      return v - PolyBlep(shifted, dt);
    }
    case Wave::Saw:
      return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Triangle:
      // Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no jumps, so it needs no
      // edge correction.
      return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Wave::Noise:
      return noise.Next();
  }
  return 0.0f;
}

void Grow(std::vector<float>& buf, std::size_t size) {
  if (buf.size() < size) buf.resize(size, 0.0f);
}

// The filter is taken by value, so the caller's copy keeps its history untouched.
void Filter(std::vector<float>& buf, Biquad f) {
  for (float& s : buf) s = f.Process(s);
}

}  // namespace

// The release fades from whatever level the note had just before `held`, even mid-attack. That
// inner call passes a longer hold so it takes the attack or decay path and recurses only once.
// Halfway through the release the factor is 0.5 squared, a quarter of that level.
float Envelope::Level(float t, float held) const {
  if (t < 0) return 0;
  if (t >= held) {
    if (release <= 0) return 0;
    const float x = (t - held) / release;
    if (x >= 1) return 0;
    const float r = 1 - x;
    return Level(held - 1e-6f, held + 1.0f) * r * r;
  }
  if (t < attack) return t / attack;
  const float d = t - attack;
  // Testing decay first avoids dividing by zero; such a note goes from attack straight to sustain.
  if (decay <= 0 || d >= decay) return sustain;
  const float r = 1 - d / decay;
  return sustain + (1 - sustain) * r * r;
}

float ToneLength(const Tone& tone) { return tone.held + std::max(0.0f, tone.env.release); }

float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

void AddTone(std::vector<float>& out, int rate, float start, const Tone& tone) {
  const std::size_t offset = Samples(start, rate);
  const std::size_t n = Samples(ToneLength(tone), rate);
  // Growing comes before the loop, which then adds to existing samples, so tones may overlap.
  Grow(out, offset + n);
  const float invRate = 1.0f / static_cast<float>(rate);
  const float sweepLen = tone.sweepTime > 0 ? tone.sweepTime : ToneLength(tone);
  // At least one sample, since the sweep's ratio and step divide by this count. For 160 to 48 Hz
  // over 0.07 s at 44100 it is 3087 samples, and the ratio is 0.3 to the power 1/3087.
  const std::size_t sweepSamples = std::max<std::size_t>(1, Samples(sweepLen, rate));
  // The sweep advances by a constant ratio (or step) per sample instead of a pow() per sample.
  const bool sweeping = tone.freqEnd > 0 && tone.freqEnd != tone.freq;
  const float ratio =
      sweeping && tone.expSweep ? std::pow(tone.freqEnd / tone.freq, 1.0f / sweepSamples) : 1.0f;
  const float step = sweeping && !tone.expSweep ? (tone.freqEnd - tone.freq) / sweepSamples : 0.0f;
  const float detune = tone.detuneCents != 0 ? std::exp2(tone.detuneCents / 1200.0f) : 0.0f;
  // Turns semitones into a fraction of the frequency by the linear approximation of 2^(s/12): one
  // semitone gives about 0.058.
  const float vibDepth = tone.vibratoSemis * std::numbers::ln2_v<float> / 12.0f;
  Noise noise{tone.seed ? tone.seed : 1u};
  // The second oscillator starts a quarter cycle ahead, so the pair does not begin in step.
  float freq = tone.freq, phase = 0, phase2 = 0.25f, vibPhase = 0;
  const float vibStep = tone.vibratoHz * invRate;
  // The envelope is evaluated every 16 samples and interpolated in between.
  constexpr std::size_t kEnvBlock = 16;
  float envNow = tone.env.Level(0, tone.held), envStep = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kEnvBlock == 0) {
      const float next = tone.env.Level(static_cast<float>(i + kEnvBlock) * invRate, tone.held);
      // The step is taken from the running value rather than the previous target, so rounding
      // errors do not pile up from block to block.
      envStep = (next - envNow) / kEnvBlock;
    }
    // Vibrato bends a copy; applied to `freq` itself it would accumulate into the sweep.
    float f = freq;
    if (tone.vibratoHz > 0) {
      f *= 1.0f + vibDepth * FastSin(vibPhase);
      vibPhase += vibStep;
      if (vibPhase >= 1) vibPhase -= 1;
    }
    // With at most half a cycle per sample, the single subtraction below is enough to bring the
    // phase back under 1.
    const float dt = std::min(0.5f, f * invRate);
    float v = Oscillate(tone.wave, phase, dt, tone.duty, noise);
    if (detune > 0) {
      const float dt2 = std::min(0.5f, f * detune * invRate);
      v = 0.5f * (v + Oscillate(tone.wave, phase2, dt2, tone.duty, noise));
      phase2 += dt2;
      if (phase2 >= 1) phase2 -= 1;
    }
    out[offset + i] += v * tone.gain * envNow;
    envNow += envStep;
    phase += dt;
    if (phase >= 1) phase -= 1;
    if (sweeping && i < sweepSamples) freq = tone.expSweep ? freq * ratio : freq + step;
  }
}

std::vector<float> RenderTone(const Tone& tone, int rate) {
  std::vector<float> out;
  AddTone(out, rate, 0, tone);
  return out;
}

// --- filters ------------------------------------------------------------------------------

namespace {
struct Coeffs {
  float cosw, alpha;
};
Coeffs Prepare(int rate, float hz, float q) {
  // Keeps the cutoff below half the sample rate, at most 19845 Hz for 44100. The sine below is
  // then positive, so the a0 that each filter divides by stays above 1.
  hz = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(rate));
  const float w0 = kTwoPi * hz / static_cast<float>(rate);
  return {std::cos(w0), std::sin(w0) / (2.0f * std::max(0.05f, q))};
}
}  // namespace

Biquad Biquad::LowPass(int rate, float hz, float q) {
  Biquad f;
  f.TuneLowPass(rate, hz, q);
  return f;
}

// Only the coefficients change, already divided by a0 so Process needs no division. A constant
// input passes at gain 1: the b terms sum to 2(1 - c)/a0, the same as 1 + a1_ + a2_.
void Biquad::TuneLowPass(int rate, float hz, float q) {
  auto [c, a] = Prepare(rate, hz, q);
  const float a0 = 1 + a;
  b0_ = (1 - c) / 2 / a0;
  b1_ = (1 - c) / a0;
  b2_ = b0_;
  a1_ = -2 * c / a0;
  a2_ = (1 - a) / a0;
}

Biquad Biquad::HighPass(int rate, float hz, float q) {
  auto [c, a] = Prepare(rate, hz, q);
  Biquad f;
  const float a0 = 1 + a;
  // The three b terms sum to zero, so a constant offset is filtered out.
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - a) / a0;
  return f;
}

Biquad Biquad::BandPass(int rate, float hz, float q) {
  auto [c, a] = Prepare(rate, hz, q);
  Biquad f;
  const float a0 = 1 + a;
  f.b0_ = a / a0;
  f.b1_ = 0;
  f.b2_ = -a / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - a) / a0;
  return f;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older entries must be shifted first, or both would hold the newest sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void LowPass(std::vector<float>& buf, int rate, float hz, float q) {
  Filter(buf, Biquad::LowPass(rate, hz, q));
}
void HighPass(std::vector<float>& buf, int rate, float hz, float q) {
  Filter(buf, Biquad::HighPass(rate, hz, q));
}
void BandPass(std::vector<float>& buf, int rate, float hz, float q) {
  Filter(buf, Biquad::BandPass(rate, hz, q));
}

void SweepLowPass(std::vector<float>& buf, int rate, float fromHz, float toHz, float q) {
  if (buf.empty()) return;
  Biquad f = Biquad::LowPass(rate, fromHz, q);
  const float n = static_cast<float>(buf.size());
  for (std::size_t i = 0; i < buf.size(); ++i) {
    // Retuning every 32 samples saves a pow and trigonometry per sample. Both frequencies must be
    // positive; from 8000 to 500 Hz the midpoint is 2000, equal ratios over equal times.
    if (i % 32 == 0) f.TuneLowPass(rate, fromHz * std::pow(toHz / fromHz, i / n), q);
    buf[i] = f.Process(buf[i]);
  }
}

// --- buffers -------------------------------------------------------------------------------

void Mix(std::vector<float>& dst, const std::vector<float>& src, float gain, std::size_t offset) {
  Grow(dst, offset + src.size());
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MixPanned(std::vector<float>& stereoDst, const std::vector<float>& src, float gain, float pan,
               std::size_t offsetFrames) {
  // Maps pan -1..1 to an angle of 0..90 degrees. The centre gives 0.707 x 1.414 = 1 on both sides;
  // hard left gives 1.414 left and 0 right.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  // Constant power, scaled so a centred sound keeps its level on each side.
  const float gl = std::cos(angle) * std::numbers::sqrt2_v<float> * gain;
  const float gr = std::sin(angle) * std::numbers::sqrt2_v<float> * gain;
  Grow(stereoDst, 2 * (offsetFrames + src.size()));
  for (std::size_t i = 0; i < src.size(); ++i) {
    stereoDst[2 * (offsetFrames + i)] += src[i] * gl;
    stereoDst[2 * (offsetFrames + i) + 1] += src[i] * gr;
  }
}

float PeakOf(const std::vector<float>& buf) {
  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  return peak;
}

float RmsDb(const std::vector<float>& buf) {
  double sum = 0;
  for (float s : buf) sum += static_cast<double>(s) * s;
  // Catches empty and silent buffers before the division and the logarithm. A constant 0.5 would
  // give about -6 dB.
  if (buf.empty() || sum <= 0) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(10.0 * std::log10(sum / static_cast<double>(buf.size())));
}

float NormalizeLoudness(std::vector<float>& buf, float rmsDb, float peakCeiling) {
  const float have = RmsDb(buf), peak = PeakOf(buf);
  // Silence has no finite level to scale from, so it returns unchanged with gain 1.
  if (peak <= 0) return 1;
  // The smaller gain wins. Going from -26 to -20 dB asks for about 2, but a peak of 0.6 under a
  // 0.89 ceiling allows only 1.48.
  const float gain = std::min(std::pow(10.0f, (rmsDb - have) / 20.0f), peakCeiling / peak);
  for (float& s : buf) s *= gain;
  return gain;
}

float Normalize(std::vector<float>& buf, float peak) {
  const float have = PeakOf(buf);
  if (have <= 0) return 1;
  const float gain = peak / have;
  for (float& s : buf) s *= gain;
  return gain;
}

namespace {
// A rational tanh approximation, exact in shape where it matters (|x| < 3) and flat beyond.
float SoftClip(float x) {
  if (x > 3) return 1;
  if (x < -3) return -1;
  const float x2 = x * x;
  // At x = 3 this is 3 x 36 / 108 = 1, so the curve meets the flat part without a step.
  return x * (27 + x2) / (27 + 9 * x2);
}
}  // namespace

void Saturate(std::vector<float>& buf, float drive) {
  // Makes an input of 1 come out as 1 again; `drive` must be above 0. At drive 1.5 a sample of 0.5
  // becomes about 0.69.
  const float norm = 1.0f / SoftClip(drive);
  for (float& s : buf) s = SoftClip(s * drive) * norm;
}

void FadeEdges(std::vector<float>& buf, int rate, float inSeconds, float outSeconds, int channels) {
  const std::size_t frames = buf.size() / static_cast<std::size_t>(channels);
  const std::size_t in = std::min(frames, Samples(inSeconds, rate));
  const std::size_t out = std::min(frames, Samples(outSeconds, rate));
  for (std::size_t f = 0; f < frames; ++f) {
    float g = 1;
    // Fading in over 4 frames gives 0, 0.25, 0.5, 0.75, then 1. Where the two fades overlap in a
    // short buffer, their gains multiply.
    if (f < in) g *= static_cast<float>(f) / in;
    if (f + out >= frames && out > 0) g *= static_cast<float>(frames - 1 - f) / out;
    if (g == 1) continue;
    for (int c = 0; c < channels; ++c) buf[f * channels + c] *= g;
  }
}

void Echo(std::vector<float>& buf, int rate, float delaySeconds, float feedback, float mix) {
  const std::size_t d = std::max<std::size_t>(1, Samples(delaySeconds, rate));
  std::vector<float> wet(buf.size(), 0.0f);
  for (std::size_t i = 0; i < buf.size(); ++i) {
    // Reads the dry sample before the next line adds the echo to it. With mix 0.5 and feedback 0.3
    // the repeats come at 0.5, 0.15 and 0.045. The buffer is not lengthened, so room for the tail
    // must already be there.
    wet[i] = buf[i] + (i >= d ? feedback * wet[i - d] : 0.0f);
    if (i >= d) buf[i] += mix * wet[i - d];
  }
}

// --- drums ---------------------------------------------------------------------------------

std::vector<float> Kick(int rate, float punch) {
  Tone body{.wave = Wave::Sine,
            .freq = 160,
            .freqEnd = 48,
            .sweepTime = 0.07f,
            .held = 0.02f,
            .env = {0.001f, 0.02f, 1.0f, 0.32f}};
  std::vector<float> out = RenderTone(body, rate);
  // The noise wave ignores frequency, and a fixed seed makes each hit identical. `punch` raises
  // both this click and the saturation drive.
  Tone click{.wave = Wave::Noise,
             .freq = 1,
             .held = 0.004f,
             .env = {0.0005f, 0.0f, 1.0f, 0.006f},
             .gain = 0.35f * punch,
             .seed = 7};
  std::vector<float> c = RenderTone(click, rate);
  LowPass(c, rate, 4000);
  Mix(out, c);
  Saturate(out, 1.2f + 0.6f * punch);
  Normalize(out, 1.0f);
  return out;
}

std::vector<float> Snare(int rate) {
  Tone body{.wave = Wave::Triangle,
            .freq = 210,
            .freqEnd = 165,
            .sweepTime = 0.05f,
            .held = 0.01f,
            .env = {0.001f, 0.0f, 1.0f, 0.11f},
            .gain = 0.6f};
  std::vector<float> out = RenderTone(body, rate);
  Tone hiss{.wave = Wave::Noise,
            .freq = 1,
            .held = 0.01f,
            .env = {0.001f, 0.0f, 1.0f, 0.17f},
            .seed = 11};
  std::vector<float> n = RenderTone(hiss, rate);
  HighPass(n, rate, 1200);
  LowPass(n, rate, 9000);
  // The hiss lasts 0.18 s against the body's 0.12 s, so mixing lengthens the buffer.
  Mix(out, n, 0.8f);
  Normalize(out, 1.0f);
  return out;
}

std::vector<float> HiHat(bool open, int rate) {
  Tone hiss{.wave = Wave::Noise,
            .freq = 1,
            .held = 0.002f,
            .env = {0.0008f, 0.0f, 1.0f, open ? 0.28f : 0.045f},
            .seed = open ? 23u : 19u};
  std::vector<float> out = RenderTone(hiss, rate);
  // Two high-passes in a row cut the lows more steeply than one.
  HighPass(out, rate, 7000, 0.8f);
  HighPass(out, rate, 6000);
  Normalize(out, 1.0f);
  return out;
}

std::vector<float> Clap(int rate) {
  std::vector<float> out;
  for (int i = 0; i < 3; ++i) {
    Tone burst{.wave = Wave::Noise,
               .freq = 1,
               .held = 0.004f,
               .env = {0.0005f, 0.0f, 1.0f, 0.006f},
               .seed = 31u + i};
    // Each burst lasts 10 ms and they start 11 ms apart, so they stay separate; the tail follows
    // at 33 ms. Differing seeds keep the bursts from being copies.
    AddTone(out, rate, 0.011f * i, burst);
  }
  Tone tail{.wave = Wave::Noise,
            .freq = 1,
            .held = 0.005f,
            .env = {0.001f, 0.0f, 1.0f, 0.14f},
            .gain = 0.7f,
            .seed = 41};
  AddTone(out, rate, 0.033f, tail);
  BandPass(out, rate, 1300, 1.2f);
  Normalize(out, 1.0f);
  return out;
}

}  // namespace eng::synth
