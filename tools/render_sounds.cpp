// Renders the game's synthesised clips to WAV files for listening and level checks, and prints
// how long each took to synthesise, its length, peak and loudness, and for music the loop seam.
//   render_sounds [OUT_DIR]   (default: sounds_out)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/sounds/GameClips.h"

namespace {

void Put16(std::ofstream& f, unsigned v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  f.write(b, 2);
}
void Put32(std::ofstream& f, unsigned v) {
  Put16(f, v & 0xffff);
  Put16(f, v >> 16);
}

bool WriteWav(const std::string& path, const eng::AudioClip& clip) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const auto samples = clip.samples();
  const unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
  const unsigned ch = static_cast<unsigned>(clip.channels());
  const unsigned rate = static_cast<unsigned>(clip.frequency());
  f.write("RIFF", 4);
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, ch);
  Put32(f, rate);
  Put32(f, rate * ch * 2);
  Put16(f, ch * 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  for (std::int16_t s : samples) Put16(f, static_cast<unsigned>(static_cast<std::uint16_t>(s)));
  return static_cast<bool>(f);
}

double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -999; }

// RMS of samples [from, to) as a fraction of full scale.
double Rms(std::span<const std::int16_t> s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0;
}

// For a loop: the step across the join against the steepest step inside, and the loudness of
// the last and first 50 ms (a seamless loop has a small step and no level jump).
void PrintSeam(const eng::AudioClip& clip) {
  const auto s = clip.samples();
  const std::size_t ch = static_cast<std::size_t>(clip.channels());
  const std::size_t edge = static_cast<std::size_t>(clip.frequency() / 20) * ch;
  int steepest = 0, join = 0;
  for (std::size_t c = 0; c < ch; ++c) {
    for (std::size_t i = c + ch; i < s.size(); i += ch)
      steepest = std::max(steepest, std::abs(s[i] - s[i - ch]));
    join = std::max(join, std::abs(s[c] - s[s.size() - ch + c]));
  }
  std::printf("    seam step %d (steepest inside %d), last 50 ms %.1f dB, first 50 ms %.1f dB\n",
              join, steepest, Db(Rms(s, s.size() - edge, s.size())), Db(Rms(s, 0, edge)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "sounds_out";
  std::filesystem::create_directories(dir);
  double total = 0;
  for (std::string_view name : GameClips::Names()) {
    const auto t0 = std::chrono::steady_clock::now();
    const eng::AudioClip& clip = GameClips::ByName(name);
    clip.samples();  // clips are lazy: time their synthesis
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total += ms;
    const std::string path = dir + "/" + std::string(name) + ".wav";
    if (!WriteWav(path, clip)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    const auto s = clip.samples();
    std::printf("%-16s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %7.2f ms\n", clip.name().c_str(),
                clip.length(), Db(clip.Peak()), Db(Rms(s, 0, s.size())), ms);
    if (name.starts_with("music_")) PrintSeam(clip);
  }
  std::printf("total synthesis %.2f ms\n", total);
  return 0;
}
