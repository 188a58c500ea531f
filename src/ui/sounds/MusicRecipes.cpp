// The game's music: two race loops (a bright major one and a driving minor one for the colder
// and hotter worlds), a gentle fail-page tune and a happy level-complete jingle. Each is a seamless
// loop built on the step sequencer and mixed below the effects.
#include <string>
#include <string_view>

#include "engine/audio/Sequencer.h"
#include "ui/sounds/ClipRecipes.h"

namespace clip_recipes {

using namespace eng::synth;

namespace {

constexpr int kRate = kMusicRate;

const SongSettings kRaceSong{.rate = kRate,
                             .bpm = 128,
                             .stepsPerBeat = 4,
                             .steps = 128,
                             .echoBeats = 0.75f,
                             .echoFeedback = 0.3f};
// Sixteen bars in two halves, so a 45-second race hears the loop only about one and a half times.
const SongSettings kRace2Song{.rate = kRate,
                              .bpm = 136,
                              .stepsPerBeat = 4,
                              .steps = 256,
                              .echoBeats = 0.75f,
                              .echoFeedback = 0.32f};
const SongSettings kFailSong{.rate = kRate,
                             .bpm = 92,
                             .stepsPerBeat = 4,
                             .steps = 64,
                             .echoBeats = 0.75f,
                             .echoFeedback = 0.35f,
                             .swing = 0.12f};
const SongSettings kCompleteSong{.rate = kRate,
                                 .bpm = 120,
                                 .stepsPerBeat = 4,
                                 .steps = 64,
                                 .echoBeats = 0.5f,
                                 .echoFeedback = 0.28f};

// Writes eighth notes on a sixteenth grid: every token lasts two steps.
std::string Eighths(std::string_view tokens) {
  std::string out;
  std::size_t i = 0;
  while (i < tokens.size()) {
    while (i < tokens.size() && tokens[i] == ' ') ++i;
    std::size_t j = tokens.find(' ', i);
    if (j == std::string_view::npos) j = tokens.size();
    if (j > i) {
      std::string_view tok = tokens.substr(i, j - i);
      out += std::string(tok) + (tok == "." ? " . " : " - ");
    }
    i = j;
  }
  return out;
}

// Chord tones by bar, each chord a list of MIDI notes.
using Chord = std::vector<float>;

std::vector<Note> ChordStabs(const std::vector<Chord>& bars, std::string_view rhythm, int length,
                             float velocity) {
  std::vector<Note> notes;
  for (std::size_t b = 0; b < bars.size(); ++b)
    for (std::size_t s = 0; s < rhythm.size(); ++s)
      if (rhythm[s] == 'x')
        for (float m : bars[b])
          notes.push_back({static_cast<int>(b * rhythm.size() + s), m, length, velocity});
  return notes;
}

std::vector<Note> Arpeggio(const std::vector<Chord>& bars, int stepsPerBar, int every, float up,
                           float velocity) {
  std::vector<Note> notes;
  for (std::size_t b = 0; b < bars.size(); ++b)
    for (int s = 0, k = 0; s < stepsPerBar; s += every, ++k) {
      const Chord& c = bars[b];
      notes.push_back({static_cast<int>(b) * stepsPerBar + s,
                       c[static_cast<std::size_t>(k) % c.size()] + up, 1,
                       velocity * (s % 4 == 0 ? 1.0f : 0.7f)});
    }
  return notes;
}

// Bass line from roots: a pumping eighth-note pattern with octave pops.
std::vector<Note> PumpBass(const std::vector<float>& roots, std::string_view pattern) {
  std::vector<Note> notes;
  const int steps = static_cast<int>(pattern.size());
  for (std::size_t b = 0; b < roots.size(); ++b)
    for (int s = 0; s < steps; ++s) {
      const char c = pattern[static_cast<std::size_t>(s)];
      if (c == 'r' || c == 'o')
        notes.push_back({static_cast<int>(b) * steps + s, roots[b] + (c == 'o' ? 12.0f : 0.0f), 1,
                         s % 4 == 0 ? 1.0f : 0.8f});
    }
  return notes;
}

Instrument Pluck() {
  return ToneInstrument({.wave = Wave::Square,
                         .env = {0.004f, 0.16f, 0.35f, 0.12f},
                         .duty = 0.3f,
                         .vibratoHz = 5.5f,
                         .vibratoSemis = 0.08f,
                         .detuneCents = 7},
                        3200);
}
Instrument Bell() {
  return ToneInstrument({.wave = Wave::Triangle, .env = {0.002f, 0.2f, 0.0f, 0.18f}}, 0);
}
Instrument Bass() {
  return ToneInstrument({.wave = Wave::Saw, .env = {0.003f, 0.1f, 0.55f, 0.05f}}, 900);
}
// A brassy lead for the minor race: two detuned saws, rounded off, with a slow vibrato.
Instrument Brass() {
  return ToneInstrument({.wave = Wave::Saw,
                         .env = {0.012f, 0.18f, 0.6f, 0.1f},
                         .vibratoHz = 5,
                         .vibratoSemis = 0.12f,
                         .detuneCents = 9},
                        2600);
}
Instrument Stab() {
  return ToneInstrument(
      {.wave = Wave::Saw, .env = {0.006f, 0.12f, 0.3f, 0.12f}, .gain = 0.6f, .detuneCents = 12},
      2200);
}
// Soft electric-piano-like keys: sine with a quiet triangle an octave up.
Instrument Keys() {
  return [](std::vector<float>& out, int rate, std::size_t at, float hz, float held, float vel) {
    std::vector<float> note = RenderTone({.wave = Wave::Sine,
                                          .freq = hz,
                                          .held = held,
                                          .env = {0.008f, 0.5f, 0.45f, 0.35f},
                                          .gain = vel},
                                         rate);
    AddTone(note, rate, 0,
            {.wave = Wave::Triangle,
             .freq = 2 * hz,
             .held = held * 0.5f,
             .env = {0.004f, 0.25f, 0.1f, 0.2f},
             .gain = 0.22f * vel});
    Mix(out, note, 1, at);
  };
}

void AddDrums(Sequencer& seq, std::string_view kick, std::string_view clap, std::string_view hats,
              std::string_view openHats, float level) {
  seq.AddTrack("kick", SampleInstrument(Kick(kRate)), 0.75f * level).notes = seq.Hits(kick);
  seq.AddTrack("clap", SampleInstrument(Clap(kRate)), 0.38f * level, 0.05f, 0.15f).notes =
      seq.Hits(clap);
  seq.AddTrack("hats", SampleInstrument(HiHat(false, kRate)), 0.16f * level, 0.35f).notes =
      seq.Hits(hats);
  if (!openHats.empty())
    seq.AddTrack("open", SampleInstrument(HiHat(true, kRate)), 0.12f * level, -0.3f).notes =
        seq.Hits(openHats);
}

// Music sits about 4 dB under the effects so jumps and coins always read on top of it.
std::vector<float> Master(std::vector<float> mix, float rmsDb) {
  // Sub rumble only eats headroom; each channel is filtered on its own.
  Biquad left = Biquad::HighPass(kRate, 30), right = Biquad::HighPass(kRate, 30);
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    mix[i] = left.Process(mix[i]);
    mix[i + 1] = right.Process(mix[i + 1]);
  }
  Saturate(mix, 1.1f);
  NormalizeLoudness(mix, rmsDb, 0.71f);
  // The fail and level-complete tracks also play once: a few milliseconds of fade at both ends
  // end them without a click, and looped the join meets at silence for an inaudible instant.
  FadeEdges(mix, kRate, 0.004f, 0.004f, 2);
  return mix;
}

}  // namespace

std::size_t RaceMusicFrames() { return LoopFrames(kRaceSong); }
std::size_t RaceMusic2Frames() { return LoopFrames(kRace2Song); }
std::size_t FailMusicFrames() { return LoopFrames(kFailSong); }
std::size_t CompleteMusicFrames() { return LoopFrames(kCompleteSong); }

std::vector<float> RaceMusic() {
  // 128 BPM, eight bars of C - G - Am - F: about 15 seconds.
  Sequencer seq(kRaceSong);
  const std::vector<Chord> chords = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                     {60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
  AddDrums(seq, "x...x...x...x...", "....x.......x...", "..x...x...x...x.",
           std::string(112, '.') + "..............x.", 1.0f);
  seq.AddTrack("fill", SampleInstrument(Snare(kRate)), 0.3f, 0.0f, 0.1f).notes =
      seq.Hits("oxxX", 124, 128);
  seq.AddTrack("bass", Bass(), 0.42f).notes =
      PumpBass({36, 31, 33, 29, 36, 31, 33, 29}, "r.r.o.r.r.r.o.r.");
  seq.AddTrack("stabs", Stab(), 0.2f, -0.35f, 0.2f).notes =
      ChordStabs(chords, "..x...x...x...x.", 1, 0.9f);
  seq.AddTrack("arp", Bell(), 0.1f, 0.4f, 0.35f).notes = Arpeggio(chords, 16, 1, 12, 0.8f);
  const std::string lead = Eighths(
      "E5 G5 A5 G5 - E5 C5 D5 "
      "D5 - B4 D5 G5 - - . "
      "C5 E5 A5 G5 - E5 C5 E5 "
      "F5 - E5 D5 C5 - . . "
      "E5 G5 A5 G5 - E5 G5 C6 "
      "B5 - G5 - D5 - G5 A5 "
      "C6 - B5 A5 E5 - A5 G5 "
      "F5 - A5 - G5 - - .");
  seq.AddTrack("lead", Pluck(), 0.36f, 0.0f, 0.3f).notes = Sequencer::Melody(lead);
  return Master(seq.RenderLoop(), -19.0f);
}

std::vector<float> RaceMusic2() {
  // 136 BPM in A minor, about 28 seconds. Bars 1-8 drive on Am - F - C - G under a brassy lead;
  // bars 9-16 lift to Dm - Am - F - E with bells on the tune, and the E leads back into the Am.
  Sequencer seq(kRace2Song);
  const std::vector<Chord> chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
                                     {57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62},
                                     {57, 62, 65}, {57, 60, 64}, {57, 60, 65}, {56, 59, 64},
                                     {57, 62, 65}, {57, 60, 64}, {57, 60, 65}, {56, 59, 64}};
  AddDrums(seq, "x.....x...x.x...", "....x.......x...", "x.x.x.x.x.x.x.x.",
           std::string(112, '.') + "..............x.", 1.0f);
  seq.AddTrack("fill", SampleInstrument(Snare(kRate)), 0.3f, 0.0f, 0.1f).notes =
      seq.Hits("xoxoxxXX", 248, 256);
  seq.AddTrack("bass", Bass(), 0.44f).notes = PumpBass(
      {33, 29, 36, 31, 33, 29, 36, 31, 38, 33, 29, 28, 38, 33, 29, 28}, "r.rrr.o.r.rrr.o.");
  seq.AddTrack("stabs", Stab(), 0.18f, -0.35f, 0.2f).notes =
      ChordStabs(chords, "x..x..x...x..x..", 1, 0.85f);
  seq.AddTrack("arp", Bell(), 0.09f, 0.4f, 0.35f).notes = Arpeggio(chords, 16, 1, 12, 0.8f);
  seq.AddTrack("lead", Brass(), 0.3f, -0.05f, 0.3f).notes =
      Sequencer::Melody(Eighths("A4 C5 E5 A5 - G5 E5 C5 "
                                "F5 - E5 C5 A4 - C5 - "
                                "G4 C5 E5 G5 - E5 D5 C5 "
                                "D5 - B4 D5 G5 - - . "
                                "A4 C5 E5 A5 - B5 C6 - "
                                "A5 - F5 A5 C6 - A5 F5 "
                                "G5 - E5 G5 C6 - B5 G5 "
                                "D5 - G5 - B5 - - ."));
  seq.AddTrack("bells", Pluck(), 0.32f, 0.1f, 0.35f).notes =
      Sequencer::Melody(Eighths("D5 - F5 - A5 - F5 D5 "
                                "E5 - C5 - A4 - . . "
                                "F5 - A5 - C6 - A5 F5 "
                                "G#5 - E5 - B4 - . . "
                                "D6 - C6 A5 F5 - A5 - "
                                "C6 - B5 A5 E5 - A5 - "
                                "F5 - A5 C6 - A5 F5 A5 "
                                "G#5 - B5 - E5 - - ."),
                        128);
  return Master(seq.RenderLoop(), -19.0f);
}

std::vector<float> FailMusic() {
  // 92 BPM, four bars of Am - F - Dm - E: a soft, slightly sad tune of about 10 seconds.
  Sequencer seq(kFailSong);
  const std::vector<Chord> chords = {{57, 60, 64}, {57, 60, 65}, {57, 62, 65}, {56, 59, 64}};
  AddDrums(seq, "x.......x.......", "....o.......o...", "..o...o...o...o.", "", 0.7f);
  seq.AddTrack("bass", Bass(), 0.38f).notes = Sequencer::Melody(
      "A2 - - - - - A2 - E2 - - - - - - . "
      "F2 - - - - - F2 - C3 - - - - - - . "
      "D2 - - - - - D2 - A2 - - - - - - . "
      "E2 - - - - - E2 - B2 - - - G#2 - - .");
  seq.AddTrack("keys", Keys(), 0.25f, -0.25f, 0.25f).notes =
      ChordStabs(chords, "x.......x.......", 7, 0.8f);
  seq.AddTrack("melody", Keys(), 0.4f, 0.15f, 0.35f).notes = Sequencer::Melody(
      "E5 - D5 - C5 - - - B4 - A4 - - - . . "
      "A4 - C5 - F5 - E5 - D5 - C5 - - - . . "
      "D5 - F5 - A5 - G5 - F5 - E5 - D5 - . . "
      "E5 - - - D5 - - - B4 - - - G#4 - - -");
  return Master(seq.RenderLoop(), -20.0f);
}

std::vector<float> CompleteMusic() {
  // 120 BPM, four bars of C - F - G - C: an upbeat fanfare of 8 seconds.
  Sequencer seq(kCompleteSong);
  const std::vector<Chord> chords = {{60, 64, 67}, {60, 65, 69}, {59, 62, 67}, {60, 64, 67}};
  AddDrums(seq, "x...x...x...x...", "....x.......x...", "..x...x...x...x.",
           std::string(48, '.') + "..............x.", 0.9f);
  seq.AddTrack("bass", Bass(), 0.4f).notes = PumpBass({36, 29, 31, 36}, "r...o.r.r...o.r.");
  seq.AddTrack("stabs", Stab(), 0.22f, -0.3f, 0.2f).notes =
      ChordStabs(chords, "x.....x.....x...", 2, 0.9f);
  seq.AddTrack("arp", Bell(), 0.12f, 0.4f, 0.35f).notes = Arpeggio(chords, 16, 2, 12, 0.8f);
  seq.AddTrack("lead", Pluck(), 0.38f, 0.0f, 0.3f).notes = Sequencer::Melody(
      "G4 C5 E5 G5 C6 - - - G5 - - - E5 - G5 - "
      "A5 - - - F5 - A5 - C6 - - - A5 - - - "
      "B5 - - - G5 - B5 - D6 - - - B5 - C6 - "
      "C6 - - - - - - - G5 - E5 - C5 - - -");
  return Master(seq.RenderLoop(), -19.0f);
}

}  // namespace clip_recipes
