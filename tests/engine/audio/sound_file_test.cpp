// Sound files: WAV through SDL and OGG Vorbis through stb_vorbis decode to the sound they hold;
// damaged, hostile or oversized files are refused with one log line and an empty clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(PD_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "sound";

// Reads the file whole. One that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Zero crossings per second of one channel: twice the tone's frequency.
double CrossingsPerSecond(const eng::AudioClip& clip, int channel) {
  const auto s = clip.samples();
  const std::size_t ch = static_cast<std::size_t>(clip.channels());
  int crossings = 0;
  // Samples are interleaved, so a channel's neighbours are ch apart. For channel 1 of a stereo
  // clip this starts at index 3, compares it with index 1 and moves on by 2. Zero counts as
  // positive.
  for (std::size_t i = ch + static_cast<std::size_t>(channel); i < s.size(); i += ch)
    crossings += (s[i - ch] < 0) != (s[i] < 0);
  return crossings / clip.length();
}

// Collects the error lines logged while it lives, so a test makes a new one for each input and the
// count belongs to that input alone. The listener captures this, hence its removal in the
// destructor.
class ErrorLines {
 public:
  ErrorLines() {
    id_ = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      // Lines of other levels are passed over, so they do not disturb the exact counts the tests
      // ask for.
      if (level == eng::LogLevel::Error) lines_.emplace_back(line);
    });
  }
  ~ErrorLines() { eng::Log::RemoveListener(id_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  int id_;
  std::vector<std::string> lines_;
};

TEST(SoundFile, DecodesWavAndOggToTheirTones) {
  struct Case {
    const char* file;
    int rate;
    int channels;
    float seconds;
    double leftHz;  // the tone in the first channel (the second, if any, is an octave up)
  } cases[] = {
      {"seed-stereo-440hz.ogg", 44100, 2, 0.25f, 440},
      {"seed-mono-300hz.ogg", 22050, 1, 0.5f, 300},
      {"seed-mono-s16-22050.wav", 22050, 1, 0.1f, 440},
      {"seed-stereo-u8-11025.wav", 11025, 2, 0.1f, 440},
      {"seed-stereo-f32-48000.wav", 48000, 2, 0.02f, 440},
  };
  for (const Case& c : cases) {
    ErrorLines errors;
    const eng::AudioClip clip = eng::AudioClip::Load((kSounds / c.file).string());
    // Stops the test here, since nothing after it makes sense on an empty clip.
    ASSERT_TRUE(clip) << c.file;
    // front() is evaluated only when the check fails, and then there is at least one line.
    EXPECT_TRUE(errors.lines().empty()) << c.file << ": " << errors.lines().front();
    // The clip is named after its file without folder or extension.
    EXPECT_EQ(clip.name(), fs::path(c.file).stem().string());
    EXPECT_EQ(clip.frequency(), c.rate) << c.file;
    EXPECT_EQ(clip.channels(), c.channels) << c.file;
    EXPECT_NEAR(clip.length(), c.seconds, 0.005f) << c.file;
    EXPECT_NEAR(clip.Peak(), 0.5f, 0.06f) << c.file;
    // A tone crosses zero twice per wave, hence the half. The 6% margin matters for the shortest
    // file: in 0.02 s one crossing more or less shifts the result by 25 Hz, just inside the 26.4
    // Hz allowed at 440.
    EXPECT_NEAR(CrossingsPerSecond(clip, 0) / 2, c.leftHz, c.leftHz * 0.06) << c.file;
    if (c.channels == 2) {
      // The second channel is twice as high, so 12% of the left tone is again 6% of its own.
      EXPECT_NEAR(CrossingsPerSecond(clip, 1) / 2, 2 * c.leftHz, c.leftHz * 0.12) << c.file;
    }
  }
}

TEST(SoundFile, RefusesDamagedAndHostileFilesWithOneLine) {
  // Every stored hostile input, plus what the limits must stop.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
  for (const auto& e : fs::directory_iterator(kSounds))
    if (e.path().filename().string().rfind("hostile-", 0) == 0)
      inputs.emplace_back(e.path().filename().string(), Bytes(e.path()));
  // Without this the test would pass having tried almost nothing if the folder lost its files or
  // their names changed.
  ASSERT_GE(inputs.size(), 6u);
  inputs.emplace_back("empty", std::vector<std::uint8_t>{});
  inputs.emplace_back("a picture", std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10});
  for (const auto& [what, bytes] : inputs) {
    ErrorLines errors;
    // The name given here is also what the log line must contain, so that a reader can tell which
    // file was refused.
    const eng::AudioClip clip = eng::AudioClip::Decode(bytes, what);
    // A cut or damaged stream may keep the sound before the damage; nothing else gets through.
    if (clip) {
      EXPECT_TRUE(what.find("cut") != std::string::npos ||
                  what.find("flipped") != std::string::npos)
          << what << " decoded";
      EXPECT_TRUE(errors.lines().empty()) << what;
      // 0.25 s is the full length of the stereo OGG seed, so what is kept must be shorter than
      // that whole sound.
      EXPECT_LT(clip.length(), 0.25f) << what;
    } else {
      EXPECT_EQ(errors.lines().size(), 1u) << what;
      // A failed EXPECT does not end the test, so the list is checked again before its first line
      // is read.
      if (!errors.lines().empty()) {
        EXPECT_NE(errors.lines()[0].find(what), std::string::npos) << errors.lines()[0];
      }
    }
  }
}

TEST(SoundFile, LimitsStopOversizedFilesAndLongStreams) {
  const auto ogg = Bytes(kSounds / "seed-stereo-440hz.ogg");
  const auto wav = Bytes(kSounds / "seed-mono-s16-22050.wav");
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>* bytes;
    // The limits are the file's size in bytes and the samples decoded over all channels. The OGG
    // holds 0.25 s at 44100 Hz, so 11025 frames or 22050 samples; exactly that loads, and one
    // stereo frame less is refused. The WAV holds 2205 and is refused at 2204. In the failing
    // cases the other limit is left wide, so that one alone decides.
    eng::SoundLimits limits;
    bool loads;
  } cases[] = {
      {"ogg within", &ogg, {ogg.size(), 2 * 11025}, true},
      {"ogg file too big", &ogg, {ogg.size() - 1, 1u << 20}, false},
      {"ogg decodes to too much", &ogg, {1u << 20, 2 * 11025 - 2}, false},
      {"wav within", &wav, {wav.size(), 2205}, true},
      {"wav file too big", &wav, {wav.size() - 1, 1u << 20}, false},
      {"wav holds too much", &wav, {1u << 20, 2204}, false},
  };
  for (const Case& c : cases) {
    ErrorLines errors;
    const eng::AudioClip clip = eng::AudioClip::Decode(*c.bytes, c.what, c.limits);
    EXPECT_EQ(static_cast<bool>(clip), c.loads) << c.what;
    // Success must be silent and a refusal must log exactly once.
    EXPECT_EQ(errors.lines().size(), c.loads ? 0u : 1u) << c.what;
  }

  // The file's size is checked before it is read.
  test::TempDir dir;
  const fs::path big = dir.path / "big.ogg";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load opens it.
  std::ofstream(big, std::ios::binary)
      .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
  ErrorLines errors;
  EXPECT_FALSE(eng::AudioClip::Load(big.string(), {ogg.size() - 1, 1u << 20}));
  EXPECT_FALSE(eng::AudioClip::Load((dir.path / "missing.wav").string()));
  // One line for the file that is too big and one for the file that does not exist.
  EXPECT_EQ(errors.lines().size(), 2u);
}

}  // namespace
