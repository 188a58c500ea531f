// The synthesis toolkit: note names, melody parsing, loop rendering that wraps its tail, and
// lazy clips that synthesise only when their samples are needed.
#include <gtest/gtest.h>

#include <cmath>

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
