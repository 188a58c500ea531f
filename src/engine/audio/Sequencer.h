#pragma once
// A tiny step sequencer for music loops: tracks of notes on a step grid, each played by an
// instrument, mixed to stereo with pan and a shared echo. Loops render seamless: whatever rings
// past the end (releases, echoes) is folded back onto the start.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace eng::synth {

struct Note {
  int step = 0;        // grid position
  float midi = 60;     // pitch (MIDI number); drums ignore it
  int length = 1;      // steps held
  float velocity = 1;  // 0..1
};

/// Adds one note into the mono `out` at sample `at`: frequency, held seconds, velocity.
using Instrument = std::function<void(std::vector<float>& out, int rate, std::size_t at, float hz,
                                      float held, float velocity)>;

struct Track {
  std::string name;
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1;
  float pan = 0;       // -1 left .. 1 right
  float echoSend = 0;  // share sent to the echo
};

struct SongSettings {
  int rate = kSampleRate;
  float bpm = 120;
  int stepsPerBeat = 4;     // 4: sixteenth notes
  int steps = 64;           // loop length in steps
  float echoBeats = 0.75f;  // echo delay in beats
  float echoFeedback = 0.3f;
  float swing = 0;  // 0..0.5: off-beat steps pushed late by this share of a step
};

/// Sample frames of one loop of a song with these settings (known before rendering it).
std::size_t LoopFrames(const SongSettings& settings);

/// Instrument playing a prepared sample (a drum hit) scaled by velocity.
Instrument SampleInstrument(std::vector<float> sample);
/// Instrument playing `base` at each note's frequency and length.
Instrument ToneInstrument(Tone base, float lowPassHz = 0);

class Sequencer {
 public:
  explicit Sequencer(SongSettings settings) : settings_(settings) {}

  Track& AddTrack(std::string name, Instrument instrument, float gain = 1, float pan = 0,
                  float echoSend = 0);
  /// Drum hits from a pattern string, one character per step repeated to fill the loop:
  /// 'X' accent, 'x' hit, 'o' soft, anything else rest.
  std::vector<Note> Hits(std::string_view pattern, int fromStep = 0, int toStep = -1) const;
  /// Notes from space-separated tokens, one per step: a name like "C4", "F#3", "Eb5" starts a
  /// note, "-" holds the previous one a step longer, "." rests. Octave numbers as in MIDI (C4=60).
  static std::vector<Note> Melody(std::string_view tokens, int fromStep = 0, float velocity = 0.9f,
                                  float transpose = 0);
  /// MIDI number of a note name such as "C4", "F#3" or "Bb2"; -1 when it is not one.
  static float NoteNumber(std::string_view name);

  float stepSeconds() const { return 60.0f / settings_.bpm / settings_.stepsPerBeat; }
  float loopSeconds() const { return stepSeconds() * settings_.steps; }
  const SongSettings& settings() const { return settings_; }

  /// Stereo interleaved loop of exactly loopSeconds(), tail folded onto the start.
  std::vector<float> RenderLoop() const;
  /// Stereo interleaved single pass with `tailSeconds` of ring-out after the last step.
  std::vector<float> RenderOnce(float tailSeconds) const;

 private:
  using BlockSink = std::function<void(std::size_t firstFrame, const std::vector<float>& stereo)>;
  /// Mixes `frames` frames block by block, each finished stereo block handed to `take` in order.
  void RenderBlocks(std::size_t frames, const BlockSink& take) const;
  std::vector<float> Render(float extraSeconds) const;
  SongSettings settings_;
  std::vector<Track> tracks_;
};

}  // namespace eng::synth
