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

namespace {

// Frames mixed at a time: a song is rendered in blocks of about half a second, so besides its
// output only one block of mix, each track's still ringing notes and one echo delay are held.
constexpr std::size_t kBlockFrames = 16384;

// A track's notes by start sample (in their given order where they start together), and what
// the notes begun so far still ring into the blocks ahead.
struct TrackRun {
  std::vector<std::pair<std::size_t, const Note*>> starts;
  std::size_t next = 0;
  std::vector<float> ringing;  // from the current block's first frame on
};

}  // namespace

void Sequencer::RenderBlocks(std::size_t total, const BlockSink& take) const {
  const int rate = settings_.rate;
  const float stepLen = stepSeconds();
  std::vector<TrackRun> runs(tracks_.size());
  for (std::size_t t = 0; t < tracks_.size(); ++t) {
    for (const Note& n : tracks_[t].notes) {
      float start = n.step * stepLen;
      if (n.step % 2 == 1) start += settings_.swing * stepLen;
      runs[t].starts.emplace_back(Samples(start, rate), &n);
    }
    std::stable_sort(runs[t].starts.begin(), runs[t].starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // Ping-pong echo: the first repeat on the left, the next on the right, and so on. Each side
  // looks one delay back, so rings of one delay hold the send and both sides' echoes.
  const std::size_t d =
      std::max<std::size_t>(1, Samples(settings_.echoBeats * 60.0f / settings_.bpm, rate));
  const std::size_t ring = std::min(d, total);
  std::vector<float> sendRing(ring, 0.0f), leftRing(ring, 0.0f), rightRing(ring, 0.0f);
  std::size_t slot = 0;  // holds frame i - d, and takes frame i
  std::vector<float> block, send, mono;
  for (std::size_t first = 0; first < total; first += kBlockFrames) {
    const std::size_t n = std::min(kBlockFrames, total - first);
    block.assign(2 * n, 0.0f);
    send.assign(n, 0.0f);
    for (std::size_t t = 0; t < tracks_.size(); ++t) {
      const Track& track = tracks_[t];
      TrackRun& run = runs[t];
      for (; run.next < run.starts.size() && run.starts[run.next].first < first + n; ++run.next) {
        const auto& [at, note] = run.starts[run.next];
        track.instrument(run.ringing, rate, at - first, MidiToHz(note->midi),
                         note->length * stepLen, note->velocity);
      }
      if (run.ringing.size() < n) run.ringing.resize(n, 0.0f);
      mono.assign(run.ringing.begin(), run.ringing.begin() + static_cast<std::ptrdiff_t>(n));
      run.ringing.erase(run.ringing.begin(), run.ringing.begin() + static_cast<std::ptrdiff_t>(n));
      MixPanned(block, mono, track.gain, track.pan);
      if (track.echoSend > 0) Mix(send, mono, track.gain * track.echoSend);
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (first + k >= d) {
        const float l = sendRing[slot] + settings_.echoFeedback * rightRing[slot];
        const float r = settings_.echoFeedback * leftRing[slot];
        leftRing[slot] = l;
        rightRing[slot] = r;
        block[2 * k] += l;
        block[2 * k + 1] += r;
      }
      sendRing[slot] = send[k];
      if (++slot == ring) slot = 0;
    }
    take(first, block);
  }
}

std::vector<float> Sequencer::Render(float extraSeconds) const {
  const std::size_t total = LoopFrames(settings_) + Samples(extraSeconds, settings_.rate);
  std::vector<float> stereo(2 * total, 0.0f);
  RenderBlocks(total, [&stereo](std::size_t first, const std::vector<float>& block) {
    std::copy(block.begin(), block.end(), stereo.begin() + static_cast<std::ptrdiff_t>(2 * first));
  });
  return stereo;
}

std::vector<float> Sequencer::RenderLoop() const {
  const std::size_t frames = LoopFrames(settings_);
  if (frames == 0) return {};
  const std::size_t total = frames + Samples(4.0f, settings_.rate);
  std::vector<float> loop(2 * frames, 0.0f);
  // What rings past the end sounds over the start of the next pass. Folded as the blocks come:
  // the whole pass with its ring-out is never held at once.
  RenderBlocks(total, [&loop, frames](std::size_t first, const std::vector<float>& block) {
    for (std::size_t i = 0; i < block.size(); ++i) {
      const std::size_t at = 2 * first + i;
      if (at < 2 * frames)
        loop[at] = block[i];
      else
        loop[at % (2 * frames)] += block[i];
    }
  });
  return loop;
}

std::vector<float> Sequencer::RenderOnce(float tailSeconds) const { return Render(tailSeconds); }

}  // namespace eng::synth
