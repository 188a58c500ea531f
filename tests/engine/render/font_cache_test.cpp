// The glyph cache file: a second font that starts from it lays text out exactly as the first did
// without rasterising a glyph; a damaged, foreign or stale file is ignored and replaced; the font
// file it names is used at the next start (fontconfig not asked) only while that file is unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "support/TempDir.h"

namespace {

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
  };
  for (const Case& c : cases) {
    std::vector<char> bytes = good;
    c.spoil(bytes);
    WriteAll(cache_, bytes);
    auto font = eng::Font::Open(path_);
    EXPECT_FALSE(font->LoadCache(cache_.string(), c.version)) << c.what;
    const eng::TextLayout layout = font->Layout("OK", 40, eng::TextAnchor::Left);
    EXPECT_EQ(layout.quads.size(), 2u) << c.what;
    EXPECT_EQ(font->glyphsRasterised(), 2) << c.what << ": glyphs made again";
    // Saving replaces the bad file with one the next start can use.
    ASSERT_TRUE(font->SaveCache(cache_.string(), c.version)) << c.what;
    EXPECT_TRUE(eng::Font::Open(path_)->LoadCache(cache_.string(), c.version)) << c.what;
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
