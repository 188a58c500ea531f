#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace eng::synth {

std::size_t LoopFrames(const SongSettings& s) {
  return Samples(60.0f / s.bpm / s.stepsPerBeat * s.steps, s.rate);
}

Instrument SampleInstrument(std::vector<float> sample) {
  return [sample = std::move(sample)](std::vector<float>& out, int, std::size_t at, float, float,
                                      float velocity) { Mix(out, sample, velocity, at); };
}

Instrument ToneInstrument(Tone base, float lowPassHz) {
  return [base, lowPassHz](std::vector<float>& out, int rate, std::size_t at, float hz, float held,
                           float velocity) {
    Tone t = base;
    if (t.freqEnd > 0) t.freqEnd *= hz / t.freq;
    t.freq = hz;
    t.held = held;
    t.gain *= velocity;
    std::vector<float> note = RenderTone(t, rate);
    if (lowPassHz > 0) LowPass(note, rate, lowPassHz);
    Mix(out, note, 1, at);
  };
}

Track& Sequencer::AddTrack(std::string name, Instrument instrument, float gain, float pan,
                           float echoSend) {
  tracks_.push_back({std::move(name), std::move(instrument), {}, gain, pan, echoSend});
  return tracks_.back();
}

std::vector<Note> Sequencer::Hits(std::string_view pattern, int fromStep, int toStep) const {
  std::vector<Note> notes;
  if (pattern.empty()) return notes;
  const int end = toStep < 0 ? settings_.steps : toStep;
  for (int s = fromStep; s < end; ++s) {
    const char c = pattern[static_cast<std::size_t>(s - fromStep) % pattern.size()];
    const float v = c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'o' ? 0.5f : 0.0f;
    if (v > 0) notes.push_back({s, 60, 1, v});
  }
  return notes;
}

float Sequencer::NoteNumber(std::string_view name) {
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty()) return -1;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semi += name[i++] == '#' ? 1 : -1;
  if (i >= name.size()) return -1;
  int sign = 1, octave = 0;
  if (name[i] == '-') {
    sign = -1;
    ++i;
  }
  if (i >= name.size()) return -1;
  for (; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    octave = octave * 10 + (name[i] - '0');
  }
  return static_cast<float>(12 * (sign * octave + 1) + semi);
}

std::vector<Note> Sequencer::Melody(std::string_view tokens, int fromStep, float velocity,
                                    float transpose) {
  std::vector<Note> notes;
  int step = fromStep;
  bool holding = false;
  std::size_t i = 0;
  while (i < tokens.size()) {
    while (i < tokens.size() && std::isspace(static_cast<unsigned char>(tokens[i]))) ++i;
    if (i >= tokens.size()) break;
    std::size_t j = i;
    while (j < tokens.size() && !std::isspace(static_cast<unsigned char>(tokens[j]))) ++j;
    std::string_view tok = tokens.substr(i, j - i);
    i = j;
    if (tok == "-") {
      if (holding) ++notes.back().length;
    } else if (float midi = NoteNumber(tok); midi >= 0) {
      notes.push_back({step, midi + transpose, 1, velocity});
      holding = true;
    } else {
      holding = false;  // "." or anything unknown rests
    }
    ++step;
  }
  return notes;
}

std::vector<float> Sequencer::Render(float extraSeconds) const {
  const int rate = settings_.rate;
  const float stepLen = stepSeconds();
  const std::size_t total = LoopFrames(settings_) + Samples(extraSeconds, rate);
  std::vector<float> stereo(2 * total, 0.0f);
  std::vector<float> send(total, 0.0f);
  std::vector<float> mono;
  for (const Track& track : tracks_) {
    mono.assign(total, 0.0f);
    for (const Note& n : track.notes) {
      float start = n.step * stepLen;
      if (n.step % 2 == 1) start += settings_.swing * stepLen;
      track.instrument(mono, rate, Samples(start, rate), MidiToHz(n.midi), n.length * stepLen,
                       n.velocity);
    }
    mono.resize(total);
    MixPanned(stereo, mono, track.gain, track.pan);
    if (track.echoSend > 0) Mix(send, mono, track.gain * track.echoSend);
  }
  // Ping-pong echo: the first repeat on the left, the next on the right, and so on.
  const std::size_t d =
      std::max<std::size_t>(1, Samples(settings_.echoBeats * 60.0f / settings_.bpm, rate));
  std::vector<float> left(total, 0.0f), right(total, 0.0f);
  for (std::size_t i = d; i < total; ++i) {
    left[i] = send[i - d] + settings_.echoFeedback * right[i - d];
    right[i] = settings_.echoFeedback * left[i - d];
    stereo[2 * i] += left[i];
    stereo[2 * i + 1] += right[i];
  }
  return stereo;
}

std::vector<float> Sequencer::RenderLoop() const {
  const std::size_t frames = LoopFrames(settings_);
  std::vector<float> all = Render(4.0f);
  std::vector<float> loop(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(2 * frames));
  // What rings past the end sounds over the start of the next pass.
  for (std::size_t i = 2 * frames; i < all.size(); ++i) loop[i % (2 * frames)] += all[i];
  return loop;
}

std::vector<float> Sequencer::RenderOnce(float tailSeconds) const { return Render(tailSeconds); }

}  // namespace eng::synth
