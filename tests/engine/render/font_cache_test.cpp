// The glyph cache file: a second font that starts from it lays text out exactly as the first did
// without rasterising a glyph, and one made from the file alone does so without opening the font
// (any text of the cached glyphs, kerning included); a damaged, foreign, stale or older-format file
// is ignored and replaced; the font file it names is used at the next start (fontconfig not asked)
// only while that file is unchanged; without the text libraries the cached text still lays out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "support/TempDir.h"

namespace {

void ExpectSameLayout(const eng::TextLayout& got, const eng::TextLayout& expected,
                      const std::string& what) {
  ASSERT_EQ(got.quads.size(), expected.quads.size()) << what;
  for (std::size_t i = 0; i < got.quads.size(); ++i) {
    EXPECT_EQ(got.quads[i].min, expected.quads[i].min) << what << " " << i;
    EXPECT_EQ(got.quads[i].max, expected.quads[i].max) << what << " " << i;
    EXPECT_EQ(got.quads[i].uvMin, expected.quads[i].uvMin) << what << " " << i;
    EXPECT_EQ(got.quads[i].uvMax, expected.quads[i].uvMax) << what << " " << i;
  }
  EXPECT_EQ(got.size, expected.size) << what;
}

// The cache's checksum (FNV-1a over all but its last four bytes), so a test can alter a field
// and still have a file that passes as whole.
void Reseal(std::vector<char>& b) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i + 4 < b.size(); ++i)
    h = (h ^ static_cast<std::uint8_t>(b[i])) * 16777619u;
  std::memcpy(b.data() + b.size() - 4, &h, 4);
}

std::vector<char> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

class FontCache : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = eng::Font::SystemFontPath();
    if (path_.empty()) GTEST_SKIP() << "no font installed";
    cache_ = dir_.path / "glyphs.cache";
  }
  // A font that has laid out the test's text and saved its cache.
  std::unique_ptr<eng::Font> Warmed() {
    auto font = eng::Font::Open(path_);
    font->Layout(kText, 40, eng::TextAnchor::Center);
    EXPECT_TRUE(font->SaveCache(cache_.string(), "1.0"));
    return font;
  }
  static constexpr const char* kText = "PLAY 123\nCoins: 45!";
  std::string path_;
  test::TempDir dir_;
  std::filesystem::path cache_;
};

TEST_F(FontCache, AFontStartedFromTheCacheLaysOutTheSameWithoutRasterising) {
  auto first = Warmed();
  ASSERT_GT(first->glyphsRasterised(), 10);
  const eng::TextLayout expected = first->Layout(kText, 40, eng::TextAnchor::Center);

  auto second = eng::Font::Open(path_);
  ASSERT_TRUE(second->LoadCache(cache_.string(), "1.0"));
  const eng::TextLayout got = second->Layout(kText, 40, eng::TextAnchor::Center);
  EXPECT_EQ(second->glyphsRasterised(), 0);
  ASSERT_EQ(got.quads.size(), expected.quads.size());
  for (std::size_t i = 0; i < got.quads.size(); ++i) {
    EXPECT_EQ(got.quads[i].min, expected.quads[i].min) << i;
    EXPECT_EQ(got.quads[i].uvMin, expected.quads[i].uvMin) << i;
    EXPECT_EQ(got.quads[i].uvMax, expected.quads[i].uvMax) << i;
  }
  EXPECT_EQ(got.size, expected.size);
  EXPECT_EQ(second->atlas(), first->atlas());
  EXPECT_FALSE(second->changedSinceCache());

  // New glyphs still come, after the cached ones, and mark the cache stale.
  second->Layout("xyz", 40, eng::TextAnchor::Left);
  EXPECT_EQ(second->glyphsRasterised(), 3);
  EXPECT_TRUE(second->changedSinceCache());
}

TEST_F(FontCache, AFontFromTheCacheAloneLaysOutAnyTextOfItsGlyphsAsTheOpenFontDoes) {
  auto open = Warmed();
  auto cached = eng::Font::FromCache(cache_.string(), "1.0");
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->path(), path_);
  EXPECT_FALSE(cached->fileOpen());
  EXPECT_EQ(cached->LineHeight(40), open->LineHeight(40));
  // The cached text's glyphs in orders it never had, so pairs never laid out before.
  const char* texts[] = {
      "PLAY 123\nCoins: 45!", "YALP", "LAY PAY AL", "PAL 5!\n  :Coins", "oC 2 1i 3n", "AYAYAY", ""};
  for (const char* text : texts)
    for (auto anchor : {eng::TextAnchor::Left, eng::TextAnchor::Center, eng::TextAnchor::Right})
      for (float size : {12.0f, 40.0f, 97.5f})
        ExpectSameLayout(cached->Layout(text, size, anchor), open->Layout(text, size, anchor),
                         std::string(text) + " at " + std::to_string(size));
  // Every ordered pair of the cached glyphs kerns as SDL2_ttf says (at the base size a pair's
  // width is the two advances plus the kerning, in whole pixels).
  std::string error;
  const auto lib = eng::TextLibrary::OpenTtf({}, error);
  ASSERT_TRUE(lib) << error;
  TTF_Font* ttf = lib->ttf().OpenFont(path_.c_str(), eng::Font::kBasePixels);
  ASSERT_TRUE(ttf);
  lib->ttf().SetFontHinting(ttf, TTF_HINTING_LIGHT);
  const std::string glyphs = "PLAY123Coins:45!";
  const float px = eng::Font::kBasePixels;
  int kerned = 0;
  for (char a : glyphs)
    for (char b : glyphs) {
      const int expected = lib->ttf().GetFontKerningSizeGlyphs32(ttf, a, b);
      kerned += expected != 0;
      const float got = cached->Measure(std::string{a, b}, px).x -
                        cached->Measure(std::string{a}, px).x -
                        cached->Measure(std::string{b}, px).x;
      EXPECT_EQ(got, static_cast<float>(expected)) << a << b;
    }
  lib->ttf().CloseFont(ttf);
  EXPECT_GT(kerned, 5) << "the test's glyphs include kerned pairs";
  EXPECT_FALSE(cached->fileOpen()) << "no glyph was missing";
  EXPECT_EQ(cached->glyphsRasterised(), 0);
  EXPECT_FALSE(cached->changedSinceCache());

  // A glyph it lacks opens the font; it and its kerning against the cached ones come out as the
  // open font's own.
  ExpectSameLayout(cached->Layout("xYz AV", 40, eng::TextAnchor::Left),
                   open->Layout("xYz AV", 40, eng::TextAnchor::Left), "new glyphs");
  EXPECT_TRUE(cached->fileOpen());
  EXPECT_EQ(cached->glyphsRasterised(), 3);
  EXPECT_TRUE(cached->changedSinceCache());
  EXPECT_EQ(cached->atlas(), open->atlas());
}

TEST_F(FontCache, WithoutTheTextLibrariesCachedTextStillLaysOutAndTheRestIsLeftOut) {
#if defined(PD_LINK_TEXT_LIBRARIES)
  GTEST_SKIP() << "the text libraries are linked in";
#endif
  auto open = Warmed();
  eng::Engine engine;
  eng::Font::SetTextLibraryFiles({"libpd-no-such-ttf.so", "libpd-no-such-fontconfig.so"});
  std::vector<std::string> failures;
  const int listener = eng::Log::AddListener([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Error) failures.emplace_back(line);
  });
  EXPECT_EQ(eng::Font::Open(path_), nullptr);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("libpd-no-such-ttf.so"), std::string::npos) << failures[0];

  auto cached = eng::Font::FromCache(cache_.string(), "1.0");
  ASSERT_TRUE(cached);
  ExpectSameLayout(cached->Layout("Coins: 45!", 40, eng::TextAnchor::Center),
                   open->Layout("Coins: 45!", 40, eng::TextAnchor::Center), "cached glyphs");
  // Glyphs it cannot make draw nothing (one line in the log for the font), the rest as always,
  // and nothing is kept that would stand in for them at the next start.
  const eng::TextLayout partly = cached->Layout("Cxins", 40, eng::TextAnchor::Left);
  EXPECT_EQ(partly.quads.size(), 4u);
  cached->Layout("zzz", 40, eng::TextAnchor::Left);
  EXPECT_EQ(failures.size(), 2u);
  EXPECT_FALSE(cached->fileOpen());
  EXPECT_FALSE(cached->changedSinceCache());
  eng::Log::RemoveListener(listener);
}

TEST(TextLibrary, LoadsTheCallsOrSaysWhyNot) {
#if defined(PD_LINK_TEXT_LIBRARIES)
  GTEST_SKIP() << "the text libraries are linked in";
#endif
  struct Case {
    const char* what;
    eng::TextLibraryFiles files;
    bool loads;
    const char* errorNames;
  };
  const Case cases[] = {
      {"the system's libraries", {}, true, ""},
      {"missing files",
       {"libpd-no-such-ttf.so", "libpd-no-such-fontconfig.so"},
       false,
       "libpd-no-such"},
      {"libraries without the calls", {"libm.so.6", "libm.so.6"}, false, "libm.so.6 has no "},
  };
  for (const Case& c : cases) {
    std::string ttfError, fcError;
    const auto ttf = eng::TextLibrary::OpenTtf(c.files, ttfError);
    const auto fc = eng::TextLibrary::OpenFontconfig(c.files, fcError);
    EXPECT_EQ(ttf != nullptr, c.loads) << c.what;
    EXPECT_EQ(fc != nullptr, c.loads) << c.what;
    EXPECT_NE(ttfError.find(c.errorNames), std::string::npos) << c.what << ": " << ttfError;
    EXPECT_NE(fcError.find(c.errorNames), std::string::npos) << c.what << ": " << fcError;
    if (ttf) {
      EXPECT_NE(ttf->ttf().GetFontKerningSizeGlyphs32, nullptr) << c.what;
    }
    if (fc) {
      EXPECT_NE(fc->fontconfig().FontMatch, nullptr) << c.what;
    }
  }
}

TEST_F(FontCache, DamagedOrForeignFilesAreIgnoredAndTheFontStillWorks) {
  Warmed();
  const std::vector<char> good = ReadAll(cache_);
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> spoil;
    std::string version = "1.0";
  };
  const Case cases[] = {
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"one byte of the atlas flipped", [](std::vector<char>& b) { b[b.size() - 100] ^= 0x5A; }},
      {"one byte of the glyph table flipped", [](std::vector<char>& b) { b[200] ^= 0x01; }},
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"not a cache at all", [](std::vector<char>& b) { b.assign(5000, 'x'); }},
      {"a byte too many", [](std::vector<char>& b) { b.push_back(0); }},
      {"made by another version of the game", [](std::vector<char>&) {}, "1.1"},
      {"written in the earlier format, without metrics and kerning",
       [](std::vector<char>& b) {
         const std::uint32_t older = 1;
         std::memcpy(b.data() + 8, &older, 4);
         Reseal(b);
       }},
      {"a line height of zero, checksum and all",
       [](std::vector<char>& b) {
         std::uint32_t keySize = 0;
         std::memcpy(&keySize, b.data() + 12, 4);
         const float zero = 0;
         std::memcpy(b.data() + 16 + keySize + 8, &zero, 4);  // after the ascent and descent
         Reseal(b);
       }},
  };
  for (const Case& c : cases) {
    std::vector<char> bytes = good;
    c.spoil(bytes);
    WriteAll(cache_, bytes);
    EXPECT_EQ(eng::Font::FromCache(cache_.string(), c.version), nullptr) << c.what;
    auto font = eng::Font::Open(path_);
    EXPECT_FALSE(font->LoadCache(cache_.string(), c.version)) << c.what;
    const eng::TextLayout layout = font->Layout("OK", 40, eng::TextAnchor::Left);
    EXPECT_EQ(layout.quads.size(), 2u) << c.what;
    EXPECT_EQ(font->glyphsRasterised(), 2) << c.what << ": glyphs made again";
    // Saving replaces the bad file with one the next start can use.
    ASSERT_TRUE(font->SaveCache(cache_.string(), c.version)) << c.what;
    EXPECT_TRUE(eng::Font::Open(path_)->LoadCache(cache_.string(), c.version)) << c.what;
    EXPECT_NE(eng::Font::FromCache(cache_.string(), c.version), nullptr) << c.what;
  }
  EXPECT_FALSE(eng::Font::Open(path_)->LoadCache((dir_.path / "missing").string(), "1.0"));
}

TEST_F(FontCache, ACacheOfAnotherFontFileIsNotUsed) {
  Warmed();
  // The same font under another name: the cache belongs to the file it was made from.
  const auto copy = dir_.path / "copy.ttf";
  std::filesystem::copy_file(path_, copy);
  auto other = eng::Font::Open(copy.string());
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->LoadCache(cache_.string(), "1.0"));
}

TEST_F(FontCache, TheCacheNamesItsFontFileOnlyWhileThatFileIsUnchanged) {
  // A copy of the font, so it can be changed; its cache is the one a start would find.
  const auto font = dir_.path / "font.ttf";
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string version = "1.0";
    bool named;
  };
  const Case cases[] = {
      {"unchanged", [] {}, "1.0", true},
      {"made by another version of the game", [] {}, "1.1", false},
      {"font file given a new date",
       [&] {
         std::filesystem::last_write_time(
             font, std::filesystem::last_write_time(font) - std::chrono::hours(24));
       },
       "1.0", false},
      {"font file grown", [&] { std::ofstream(font, std::ios::app) << "x"; }, "1.0", false},
      {"font file removed", [&] { std::filesystem::remove(font); }, "1.0", false},
      {"cache damaged in its head", [&] { WriteAll(cache_, std::vector<char>(64, 'x')); }, "1.0",
       false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(font);
    std::filesystem::copy_file(path_, font);
    auto made = eng::Font::Open(font.string());
    ASSERT_TRUE(made);
    made->Layout("OK", 40, eng::TextAnchor::Left);
    ASSERT_TRUE(made->SaveCache(cache_.string(), "1.0"));
    c.change();
    EXPECT_EQ(eng::Font::CachedFontFile(cache_.string(), c.version),
              c.named ? font.string() : std::string())
        << c.what;
  }
  EXPECT_EQ(eng::Font::CachedFontFile((dir_.path / "missing").string(), "1.0"), "");
}

TEST_F(FontCache, TheSharedFontStartsFromTheFileItsCacheNames) {
  const auto font = dir_.path / "font.ttf";
  std::filesystem::copy_file(path_, font);
  {
    auto made = eng::Font::Open(font.string());
    made->Layout(kText, 40, eng::TextAnchor::Center);
    ASSERT_TRUE(made->SaveCache(cache_.string(), "1.0"));
  }
  {
    eng::Engine engine;  // a fresh start: no shared font yet
    eng::Font::SetCacheFile(cache_.string(), "1.0");
    eng::Font* shared = eng::Font::Default();
    ASSERT_TRUE(shared);
    // fontconfig would have named the system's file, not the copy.
    EXPECT_EQ(shared->path(), font.string());
    shared->Layout(kText, 40, eng::TextAnchor::Center);
    EXPECT_EQ(shared->glyphsRasterised(), 0);
    EXPECT_FALSE(shared->fileOpen());
  }
  std::filesystem::remove(font);
  {
    eng::Engine engine;  // the file named is gone: the system's font, found as before
    eng::Font::SetCacheFile(cache_.string(), "1.0");
    eng::Font* shared = eng::Font::Default();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->path(), path_);
  }
}

}  // namespace
