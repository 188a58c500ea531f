// The race's sound effects: short, bright and rounded (low-passed, soft attacks, no hard edges),
// each normalised to a level that fits its role in the mix.
#include "engine/audio/Synth.h"
#include "ui/sounds/ClipRecipes.h"

namespace clip_recipes {

using namespace eng::synth;

namespace {
constexpr int kRate = kSampleRate;
}  // namespace

// Every effect ends here: no inaudible rumble eating headroom, no clicks at the edges, and a
// loudness that fits its role (impacts loudest, frequent sounds softer), never above -1 dBFS.
std::vector<float> Finish(std::vector<float> buf, float rmsDb) {
  HighPass(buf, kRate, 40);
  FadeEdges(buf, kRate, 0.001f, 0.01f);
  NormalizeLoudness(buf, rmsDb, 0.89f);
  return buf;
}

std::vector<float> Jump() {
  // A springy "bwoop" up a fifth and a bit: pulse plus a sine an octave below for body.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Square,
           .freq = 330,
           .freqEnd = 760,
           .sweepTime = 0.11f,
           .held = 0.09f,
           .env = {0.003f, 0.08f, 0.5f, 0.07f},
           .gain = 0.5f,
           .duty = 0.3f});
  AddTone(out, kRate, 0,
          {.wave = Wave::Sine,
           .freq = 165,
           .freqEnd = 380,
           .sweepTime = 0.11f,
           .held = 0.09f,
           .env = {0.003f, 0.08f, 0.6f, 0.07f},
           .gain = 0.6f});
  LowPass(out, kRate, 3200);
  return Finish(std::move(out), -16.0f);
}

std::vector<float> DoubleJump() {
  // Higher and airier than the jump: a quick rising pair and a little sparkle on top.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Square,
           .freq = 480,
           .freqEnd = 980,
           .sweepTime = 0.08f,
           .held = 0.06f,
           .env = {0.003f, 0.05f, 0.5f, 0.05f},
           .gain = 0.45f,
           .duty = 0.25f});
  AddTone(out, kRate, 0.07f,
          {.wave = Wave::Square,
           .freq = 720,
           .freqEnd = 1440,
           .sweepTime = 0.08f,
           .held = 0.07f,
           .env = {0.003f, 0.06f, 0.4f, 0.1f},
           .gain = 0.4f,
           .duty = 0.25f});
  AddTone(out, kRate, 0.1f,
          {.wave = Wave::Sine,
           .freq = 2093,
           .held = 0.02f,
           .env = {0.002f, 0.0f, 1.0f, 0.16f},
           .gain = 0.25f,
           .vibratoHz = 18,
           .vibratoSemis = 0.3f});
  std::vector<float> air = RenderTone({.wave = Wave::Noise,
                                       .freq = 1,
                                       .held = 0.08f,
                                       .env = {0.04f, 0.0f, 1.0f, 0.12f},
                                       .gain = 0.25f,
                                       .seed = 5});
  BandPass(air, kRate, 3500, 0.8f);
  Mix(out, air);
  LowPass(out, kRate, 5000);
  return Finish(std::move(out), -16.5f);
}

std::vector<float> Coin() {
  // The classic two-note pickup: B5 then a ringing E6.
  std::vector<float> out;
  const Envelope first{0.002f, 0.03f, 0.8f, 0.02f};
  const Envelope ring{0.002f, 0.25f, 0.0f, 0.05f};
  AddTone(out, kRate, 0,
          {.wave = Wave::Square,
           .freq = 987.8f,
           .held = 0.065f,
           .env = first,
           .gain = 0.35f,
           .duty = 0.5f});
  AddTone(out, kRate, 0,
          {.wave = Wave::Sine, .freq = 987.8f, .held = 0.065f, .env = first, .gain = 0.4f});
  AddTone(out, kRate, 0.07f,
          {.wave = Wave::Square,
           .freq = 1318.5f,
           .held = 0.3f,
           .env = ring,
           .gain = 0.35f,
           .duty = 0.5f});
  AddTone(out, kRate, 0.07f,
          {.wave = Wave::Sine, .freq = 1318.5f, .held = 0.3f, .env = ring, .gain = 0.45f});
  LowPass(out, kRate, 6000);
  return Finish(std::move(out), -15.0f);
}

std::vector<float> Reappear() {
  // A quick upward shimmer (C major arpeggio on bells) over a soft whoosh.
  std::vector<float> out;
  const float notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    const float t = 0.045f * static_cast<float>(i);
    AddTone(out, kRate, t,
            {.wave = Wave::Triangle,
             .freq = MidiToHz(notes[i]),
             .held = 0.03f,
             .env = {0.002f, 0.0f, 1.0f, 0.22f},
             .gain = 0.5f});
    AddTone(out, kRate, t,
            {.wave = Wave::Sine,
             .freq = MidiToHz(notes[i] + 12),
             .held = 0.02f,
             .env = {0.002f, 0.0f, 1.0f, 0.15f},
             .gain = 0.2f});
  }
  std::vector<float> air = RenderTone({.wave = Wave::Noise,
                                       .freq = 1,
                                       .held = 0.15f,
                                       .env = {0.08f, 0.0f, 1.0f, 0.2f},
                                       .gain = 0.3f,
                                       .seed = 9});
  BandPass(air, kRate, 2500, 0.7f);
  Mix(out, air);
  Echo(out, kRate, 0.09f, 0.3f, 0.35f);
  out.resize(Samples(0.62f, kRate));
  return Finish(std::move(out), -18.0f);
}

std::vector<float> Barrel() {
  // A round explosion: a falling sub thump under a noise burst that darkens as it dies away.
  std::vector<float> out = RenderTone({.wave = Wave::Sine,
                                       .freq = 210,
                                       .freqEnd = 55,
                                       .sweepTime = 0.25f,
                                       .held = 0.05f,
                                       .env = {0.002f, 0.05f, 0.8f, 0.35f}});
  std::vector<float> blast = RenderTone({.wave = Wave::Noise,
                                         .freq = 1,
                                         .held = 0.06f,
                                         .env = {0.002f, 0.08f, 0.5f, 0.5f},
                                         .gain = 0.9f,
                                         .seed = 13});
  SweepLowPass(blast, kRate, 3500, 180, 0.9f);
  Mix(out, blast, 0.9f);
  std::vector<float> knock = Kick(kRate, 1.0f);
  Mix(out, knock, 0.6f);
  Saturate(out, 1.8f);
  LowPass(out, kRate, 6000);
  return Finish(std::move(out), -13.0f);
}

std::vector<float> Spike() {
  // A sharp "tchk" hit and a short falling "bonk": it hurts, cartoon-style.
  std::vector<float> out;
  std::vector<float> hit = RenderTone({.wave = Wave::Noise,
                                       .freq = 1,
                                       .held = 0.01f,
                                       .env = {0.001f, 0.0f, 1.0f, 0.06f},
                                       .seed = 17});
  BandPass(hit, kRate, 2800, 1.4f);
  Mix(out, hit, 0.9f);
  AddTone(out, kRate, 0.005f,
          {.wave = Wave::Square,
           .freq = 620,
           .freqEnd = 140,
           .sweepTime = 0.22f,
           .held = 0.14f,
           .env = {0.002f, 0.1f, 0.5f, 0.12f},
           .gain = 0.45f,
           .duty = 0.4f});
  AddTone(out, kRate, 0.005f,
          {.wave = Wave::Sine,
           .freq = 310,
           .freqEnd = 70,
           .sweepTime = 0.22f,
           .held = 0.14f,
           .env = {0.002f, 0.1f, 0.6f, 0.12f},
           .gain = 0.5f});
  LowPass(out, kRate, 4200);
  return Finish(std::move(out), -14.5f);
}

std::vector<float> Laser() {
  // "Pew-zzt": a fast falling pulse with a buzzing wobble.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Square,
           .freq = 1700,
           .freqEnd = 260,
           .sweepTime = 0.22f,
           .held = 0.18f,
           .env = {0.002f, 0.12f, 0.45f, 0.1f},
           .gain = 0.5f,
           .duty = 0.35f,
           .vibratoHz = 32,
           .vibratoSemis = 0.8f});
  AddTone(out, kRate, 0,
          {.wave = Wave::Saw,
           .freq = 850,
           .freqEnd = 130,
           .sweepTime = 0.22f,
           .held = 0.18f,
           .env = {0.002f, 0.12f, 0.4f, 0.1f},
           .gain = 0.3f,
           .detuneCents = 15});
  LowPass(out, kRate, 4500);
  return Finish(std::move(out), -16.0f);
}

std::vector<float> FinishWhoosh() {
  // A big airy swoosh past the camera with a rising shine on top.
  std::vector<float> air = RenderTone({.wave = Wave::Noise,
                                       .freq = 1,
                                       .held = 0.35f,
                                       .env = {0.3f, 0.0f, 1.0f, 0.45f},
                                       .seed = 21});
  std::vector<float> low = air;
  BandPass(air, kRate, 1800, 0.6f);
  SweepLowPass(low, kRate, 300, 2500, 1.2f);
  std::vector<float> out;
  Mix(out, air, 0.8f);
  Mix(out, low, 0.6f);
  AddTone(out, kRate, 0.1f,
          {.wave = Wave::Sine,
           .freq = 600,
           .freqEnd = 1500,
           .sweepTime = 0.5f,
           .held = 0.35f,
           .env = {0.15f, 0.0f, 1.0f, 0.3f},
           .gain = 0.18f,
           .detuneCents = 8});
  return Finish(std::move(out), -17.0f);
}

std::vector<float> ButtonClick() {
  // A soft, tight "pop" that does not tire after a hundred taps.
  std::vector<float> out;
  AddTone(out, kRate, 0,
          {.wave = Wave::Sine,
           .freq = 1400,
           .freqEnd = 620,
           .sweepTime = 0.03f,
           .held = 0.015f,
           .env = {0.001f, 0.01f, 0.6f, 0.035f}});
  std::vector<float> tick = RenderTone({.wave = Wave::Noise,
                                        .freq = 1,
                                        .held = 0.002f,
                                        .env = {0.0005f, 0.0f, 1.0f, 0.006f},
                                        .gain = 0.3f,
                                        .seed = 3});
  BandPass(tick, kRate, 4000, 1.0f);
  Mix(out, tick);
  return Finish(std::move(out), -18.0f);
}

}  // namespace clip_recipes
