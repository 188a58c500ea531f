// The race's cues around the running (countdown, springs) and the rewards of the pages (stars,
// flying coins, keys, chests): bell-like and rounded like the race effects, each with its own pitch
// and shape so that none is mistaken for another.
#include <tuple>

#include "engine/audio/Synth.h"
#include "ui/sounds/ClipRecipes.h"

namespace clip_recipes {

using namespace eng::synth;

namespace {
constexpr int kRate = kSampleRate;

// A struck bell: a few inharmonic partials that die away faster the higher they are.
void AddBell(std::vector<float>& out, float start, float hz, float ring, float gain) {
  const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.4f, 0.18f}};
  for (const auto& [ratio, level] : partials)
    AddTone(out, kRate, start,
            {.wave = Wave::Sine,
             .freq = hz * ratio,
             .held = 0.005f,
             .env = {0.001f, 0.0f, 1.0f, ring / ratio},
             .gain = gain * level});
}
}  // namespace

std::vector<float> Spring() {
  // "Boi-oi-oing": a sine that leaps up and wobbles as it settles, over a short metal twang.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Sine,
           .freq = 180,
           .freqEnd = 520,
           .sweepTime = 0.09f,
           .held = 0.22f,
           .env = {0.002f, 0.12f, 0.55f, 0.2f},
           .gain = 0.8f,
           .vibratoHz = 13,
           .vibratoSemis = 1.6f});
  AddTone(out, kRate, 0,
          {.wave = Wave::Triangle,
           .freq = 1040,
           .freqEnd = 1560,
           .sweepTime = 0.09f,
           .held = 0.02f,
           .env = {0.001f, 0.0f, 1.0f, 0.16f},
           .gain = 0.25f,
           .vibratoHz = 13,
           .vibratoSemis = 1.6f});
  LowPass(out, kRate, 4000);
  return Finish(std::move(out), -16.0f);
}

std::vector<float> CountdownTick() {
  // A short wooden "bip" on A5: clear over the music, quiet enough to hear three times.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Sine,
           .freq = 880,
           .held = 0.05f,
           .env = {0.002f, 0.04f, 0.4f, 0.08f},
           .gain = 0.8f});
  AddTone(out, kRate, 0,
          {.wave = Wave::Triangle,
           .freq = 1760,
           .held = 0.01f,
           .env = {0.001f, 0.0f, 1.0f, 0.05f},
           .gain = 0.3f});
  return Finish(std::move(out), -18.0f);
}

std::vector<float> CountdownGo() {
  // "Go!": an A major chord an octave above the ticks, bright pulses that ring out.
  std::vector<float> out;
  for (const float midi : {81.0f, 85.0f, 88.0f}) {
    AddTone(out, kRate, 0,
            {.wave = Wave::Square,
             .freq = MidiToHz(midi),
             .held = 0.22f,
             .env = {0.003f, 0.12f, 0.5f, 0.25f},
             .gain = 0.22f,
             .duty = 0.35f,
             .vibratoHz = 6,
             .vibratoSemis = 0.1f});
    AddTone(out, kRate, 0,
            {.wave = Wave::Sine,
             .freq = MidiToHz(midi - 12),
             .held = 0.22f,
             .env = {0.003f, 0.12f, 0.6f, 0.25f},
             .gain = 0.3f});
  }
  LowPass(out, kRate, 5000);
  return Finish(std::move(out), -15.5f);
}

std::vector<float> StarReveal() {
  // A sparkling bell on E6 with a breath of shimmer: each star of the result page lands on it.
  std::vector<float> out;
  AddBell(out, 0, MidiToHz(88), 0.55f, 0.7f);
  AddBell(out, 0.06f, MidiToHz(95), 0.35f, 0.3f);
  std::vector<float> shimmer = RenderTone({.wave = Wave::Noise,
                                           .freq = 1,
                                           .held = 0.05f,
                                           .env = {0.01f, 0.0f, 1.0f, 0.3f},
                                           .gain = 0.2f,
                                           .seed = 29});
  BandPass(shimmer, kRate, 7000, 1.2f);
  Mix(out, shimmer);
  out.resize(Samples(0.6f, kRate));
  return Finish(std::move(out), -17.0f);
}

std::vector<float> CoinChime() {
  // A tiny high "tink" for each coin flying into the wallet: ten of them a tenth of a second
  // apart make one glittering run, so each is short and soft.
  std::vector<float> out;
  AddBell(out, 0, MidiToHz(100), 0.12f, 0.6f);
  AddTone(out, kRate, 0.02f,
          {.wave = Wave::Sine,
           .freq = MidiToHz(107),
           .held = 0.005f,
           .env = {0.001f, 0.0f, 1.0f, 0.08f},
           .gain = 0.25f});
  out.resize(Samples(0.15f, kRate));
  return Finish(std::move(out), -21.0f);
}

std::vector<float> ChestOpen() {
  // A wooden lid creaking up, then the treasure's sparkle: a quick rising run of bells.
  std::vector<float> out = RenderTone({.wave = Wave::Saw,
                                       .freq = 95,
                                       .freqEnd = 150,
                                       .held = 0.14f,
                                       .env = {0.02f, 0.05f, 0.7f, 0.05f},
                                       .gain = 0.5f,
                                       .vibratoHz = 22,
                                       .vibratoSemis = 0.6f});
  BandPass(out, kRate, 700, 0.9f);
  const float run[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i)
    AddBell(out, 0.16f + 0.05f * static_cast<float>(i), MidiToHz(run[i]), 0.4f, 0.45f);
  out.resize(Samples(0.75f, kRate));
  return Finish(std::move(out), -17.0f);
}

std::vector<float> KeyGet() {
  // Keys on a ring: two quick metallic strikes a fourth apart, the second left to ring.
  std::vector<float> out;
  for (const auto& [start, midi, ring] : {std::tuple{0.0f, 93.0f, 0.12f}, {0.09f, 98.0f, 0.35f}}) {
    AddBell(out, start, MidiToHz(midi), ring, 0.5f);
    AddTone(out, kRate, start,
            {.wave = Wave::Square,
             .freq = MidiToHz(midi - 12),
             .held = 0.01f,
             .env = {0.001f, 0.0f, 1.0f, ring * 0.5f},
             .gain = 0.12f,
             .duty = 0.2f});
  }
  LowPass(out, kRate, 9000);
  out.resize(Samples(0.45f, kRate));
  return Finish(std::move(out), -18.0f);
}

}  // namespace clip_recipes
