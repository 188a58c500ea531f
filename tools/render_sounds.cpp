// Renders the game's synthesised clips to WAV files for listening and level checks, and prints
// how long each took to synthesise, its length and its peak.
//   render_sounds [OUT_DIR]   (default: sounds_out)

#include <SDL.h>

#include <chrono>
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

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "sounds_out";
  std::filesystem::create_directories(dir);
  double total = 0;
  for (std::string_view name : GameClips::Names()) {
    const auto t0 = std::chrono::steady_clock::now();
    const eng::AudioClip& clip = GameClips::ByName(name);
    clip.samples();  // music is lazy: time its synthesis too
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    total += ms;
    const std::string path = dir + "/" + std::string(name) + ".wav";
    if (!WriteWav(path, clip)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%-16s %6.3f s  peak %.3f  %7.2f ms\n", clip.name().c_str(), clip.length(),
                clip.Peak(), ms);
  }
  std::printf("total synthesis %.2f ms\n", total);
  return 0;
}
