// The synthesis toolkit: note names, melody parsing, loop rendering that wraps its tail, and
// lazy clips that synthesise only when their samples are needed.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequencer.h"

namespace {

using eng::synth::Sequencer;

TEST(Sequencer, NoteNamesAndMelodies) {
  struct Case {
    const char* name;
    float midi;
  };
  for (Case c : {Case{"A4", 69}, Case{"C4", 60}, Case{"C#5", 73}, Case{"Bb2", 46}, Case{"G#-1", 8},
                 Case{"H4", -1}, Case{"C", -1}, Case{"Cx4", -1}})
    EXPECT_EQ(Sequencer::NoteNumber(c.name), c.midi) << c.name;
  EXPECT_NEAR(eng::synth::MidiToHz(69), 440.0f, 1e-3);

  auto notes = Sequencer::Melody("C4 - - . E4 G4 - x", 8);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].step, 8);
  EXPECT_EQ(notes[0].length, 3);
  EXPECT_EQ(notes[1].step, 12);
  EXPECT_EQ(notes[1].midi, 64);
  EXPECT_EQ(notes[2].length, 2) << "an unknown token rests";
}

TEST(Sequencer, LoopHasExactLengthAndItsTailWrapsToTheStart) {
  eng::synth::SongSettings s{.rate = 8000, .bpm = 120, .stepsPerBeat = 4, .steps = 16};
  Sequencer seq(s);
  // One long note on the last step: its release rings past the end of the loop.
  eng::synth::Tone tone{.wave = eng::synth::Wave::Sine, .env = {0.001f, 0, 1, 0.4f}};
  seq.AddTrack("lead", eng::synth::ToneInstrument(tone)).notes = {{15, 69, 1, 1}};
  const std::vector<float> loop = seq.RenderLoop();
  const std::size_t frames = eng::synth::LoopFrames(s);
  EXPECT_EQ(frames, 16000u);  // 16 sixteenths at 120 BPM: 2 s
  ASSERT_EQ(loop.size(), 2 * frames);
  float startEnergy = 0;
  for (std::size_t i = 0; i < 2 * 400; ++i) startEnergy += std::fabs(loop[i]);
  EXPECT_GT(startEnergy, 1.0f) << "the release is heard at the start of the next pass";
  // No jump at the join: it is no larger than the steepest step inside the loop.
  float steepest = 0;
  for (std::size_t i = 2; i < loop.size(); i += 2)
    steepest = std::max(steepest, std::fabs(loop[i] - loop[i - 2]));
  EXPECT_LE(std::fabs(loop[0] - loop[2 * frames - 2]), steepest);
}

// A click at the start and one just before the end of a 2 s loop at 8 kHz: with a 3000-frame
// echo, the repeats of the late click cross the renderer's blocks and the loop's end.
Sequencer ClickSong() {
  eng::synth::SongSettings s{.rate = 8000,
                             .bpm = 120,
                             .stepsPerBeat = 4,
                             .steps = 16,
                             .echoBeats = 0.75f,
                             .echoFeedback = 0.5f};
  Sequencer seq(s);
  seq.AddTrack("click", eng::synth::SampleInstrument({1.0f}), 1.0f, 0.0f, 1.0f).notes = {
      {0, 60, 1, 1.0f}, {15, 60, 1, 0.5f}};
  return seq;
}

TEST(Sequencer, EchoRepeatsLeftThenRightAndTheLoopFoldsThemOntoItsStart) {
  const Sequencer seq = ClickSong();
  // Both renders run 4 s past the loop: 48000 frames.
  constexpr std::size_t kDelay = 3000, kLate = 15000, kLoop = 16000, kTotal = 48000;
  // Frame, channel (0 left), level: each click centred, then its echoes halving side to side.
  std::vector<std::tuple<std::size_t, int, float>> expected;
  for (auto [at, level] : {std::pair{std::size_t{0}, 1.0f}, std::pair{kLate, 0.5f}}) {
    expected.emplace_back(at, 0, level);
    expected.emplace_back(at, 1, level);
    for (std::size_t k = 1; at + k * kDelay < kTotal; ++k, level *= 0.5f)
      expected.emplace_back(at + k * kDelay, k % 2 ? 0 : 1, level);
  }
  const std::vector<float> once = seq.RenderOnce(4.0f);
  ASSERT_EQ(once.size(), 2 * kTotal);
  std::vector<float> want(once.size(), 0.0f), wantLoop(2 * kLoop, 0.0f);
  for (auto [frame, channel, level] : expected) {
    want[2 * frame + channel] += level;
    wantLoop[(2 * frame + channel) % wantLoop.size()] += level;
  }
  for (std::size_t i = 0; i < once.size(); ++i)
    ASSERT_NEAR(once[i], want[i], 1e-5f) << "frame " << i / 2 << " channel " << i % 2;
  const std::vector<float> loop = seq.RenderLoop();
  ASSERT_EQ(loop.size(), wantLoop.size());
  for (std::size_t i = 0; i < loop.size(); ++i)
    ASSERT_NEAR(loop[i], wantLoop[i], 1e-5f) << "loop frame " << i / 2 << " channel " << i % 2;
}

TEST(Sequencer, NotesHeldLongerThanARenderBlockPlayWhole) {
  eng::synth::SongSettings s{.rate = 8000, .bpm = 120, .stepsPerBeat = 4, .steps = 64};
  Sequencer seq(s);
  // Four and a half seconds of tone each, one on the left from step 3 and one on the right from
  // step 20 (a step is 1000 frames): they start inside blocks and ring through several.
  const eng::synth::Tone tone{.wave = eng::synth::Wave::Saw,
                              .freq = eng::synth::MidiToHz(57),
                              .held = 4.0f,
                              .env = {0.01f, 0.1f, 0.6f, 0.5f}};
  seq.AddTrack("left", eng::synth::ToneInstrument(tone), 1.0f, -1.0f).notes = {{3, 57, 32, 1.0f}};
  seq.AddTrack("right", eng::synth::ToneInstrument(tone), 1.0f, 1.0f).notes = {{20, 57, 32, 1.0f}};
  const std::vector<float> out = seq.RenderOnce(0.0f);
  const std::vector<float> alone = eng::synth::RenderTone(tone, 8000);
  ASSERT_EQ(alone.size(), 36000u);
  ASSERT_EQ(out.size(), 2 * 64000u);
  auto want = [&alone](std::size_t frame, std::size_t at) {
    return frame >= at && frame - at < alone.size() ? alone[frame - at] * std::sqrt(2.0f) : 0.0f;
  };
  for (std::size_t f = 0; f < out.size() / 2; ++f) {
    ASSERT_NEAR(out[2 * f], want(f, 3000), 1e-4f) << "left, frame " << f;
    ASSERT_NEAR(out[2 * f + 1], want(f, 20000), 1e-4f) << "right, frame " << f;
  }
}

TEST(AudioClip, LazyClipsKnowTheirLengthAndSynthesiseOnce) {
  int made = 0;
  eng::AudioClip clip = eng::AudioClip::Lazy("lazy", 1000, 2, 500, [&made] {
    ++made;
    return std::vector<float>(600, 2.0f);  // too long and too loud: cut and clamped
  });
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  EXPECT_FALSE(clip.ready());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip.samples().size(), 1000u) << "padded to 500 stereo frames";
  EXPECT_EQ(clip.samples()[0], 32767);
  EXPECT_EQ(clip.samples()[999], 0);
  EXPECT_TRUE(clip.ready());
  EXPECT_FLOAT_EQ(clip.Peak(), 1.0f);
  EXPECT_EQ(made, 1);
}

}  // namespace
