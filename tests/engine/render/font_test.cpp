// Text: UTF-8 decoding, and glyph layout from the real font (sizes, anchors, lines, the atlas).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"

namespace {

// Checks how text turns into drawable data: first bytes into code points, then strings into
// positioned quads that point into a glyph atlas. The decoding test needs no font and runs a table
// of inputs. The layout tests share a fixture that fetches the default font before each test. Most
// expected values come from a second layout or from the font's own line height, so they do not
// depend on exact glyph widths.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // Decoding goes on at the byte after a rejected one, so ED A0 80 gives three U+FFFD, not one. In
  // C++ a hex escape takes in every hex digit behind it; the letters t and z end theirs, while a
  // letter from a to f would join the number.
  const Case cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x8F\x86", U"\U0001F3C6"},
      {"a\xFFz", U"a\uFFFDz"},                  // invalid lead byte
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short: each byte replaced
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(eng::DecodeUtf8(c.in), c.out) << c.in;
}

class FontTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests use font_ without a null check.
  // The fixture never deletes the pointer.
  void SetUp() override {
    font_ = eng::Font::Default();
    if (!font_) GTEST_SKIP() << "no font installed";
  }
  eng::Font* font_ = nullptr;
};

TEST_F(FontTest, DefaultIsDejaVuSansBold) {
  EXPECT_NE(font_->path().find("DejaVuSans-Bold"), std::string::npos) << font_->path();
}

TEST_F(FontTest, LayoutScalesWithSizeAndHonoursAnchorsAndLines) {
  eng::TextLayout a = font_->Layout("Level 12", 32, eng::TextAnchor::Left);
  eng::TextLayout b = font_->Layout("Level 12", 64, eng::TextAnchor::Left);
  ASSERT_EQ(a.quads.size(), 7u);  // the space draws nothing
  EXPECT_NEAR(b.size.x, 2 * a.size.x, 1.0f);
  EXPECT_NEAR(a.size.y, font_->LineHeight(32), 1e-3f);
  // The block is centred vertically on the origin; left anchoring starts at x = 0.
  float minX = 1e9f, minY = 1e9f, maxY = -1e9f;
  for (auto& q : a.quads) {
    minX = std::min(minX, q.min.x), minY = std::min(minY, q.min.y), maxY = std::max(maxY, q.max.y);
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
  }
  // At size 32 the first quad begins left of the origin by about half of kSpread, so the expected
  // edge is negative, with 4 units of leeway.
  EXPECT_NEAR(minX, -eng::Font::kSpread * 0.5f, 4.0f);
  EXPECT_LT(minY, 0.0f);
  EXPECT_GT(maxY, 0.0f);

  eng::TextLayout c = font_->Layout("Level 12", 32, eng::TextAnchor::Center);
  eng::TextLayout r = font_->Layout("Level 12", 32, eng::TextAnchor::Right);
  EXPECT_NEAR(c.quads[0].min.x, a.quads[0].min.x - a.size.x / 2, 1e-3f);
  EXPECT_NEAR(r.quads[0].min.x, a.quads[0].min.x - a.size.x, 1e-3f);

  eng::TextLayout two = font_->Layout("1\n2", 32, eng::TextAnchor::Left);
  ASSERT_EQ(two.quads.size(), 2u);
  EXPECT_NEAR(two.size.y, 2 * font_->LineHeight(32), 1e-3f);
  // y points up: the first line has the larger min.y, one line height above the second.
  EXPECT_NEAR(two.quads[0].min.y - two.quads[1].min.y, font_->LineHeight(32), 1.0f);
}

TEST_F(FontTest, GlyphsLandInTheAtlasOnce) {
  // This first layout puts Q into the atlas before the version is read. Without it, the "QQ"
  // layout could be the one that adds the glyph and changes the version.
  font_->Layout("Q", 40, eng::TextAnchor::Left);
  std::uint32_t v = font_->atlasVersion();
  eng::TextLayout l = font_->Layout("QQ", 40, eng::TextAnchor::Left);
  EXPECT_EQ(font_->atlasVersion(), v);
  ASSERT_EQ(l.quads.size(), 2u);
  EXPECT_EQ(l.quads[0].uvMin, l.quads[1].uvMin);
  // The field is inside (> 128) somewhere in the glyph's cell and outside at its corner.
  const auto& atlas = font_->atlas();
  auto at = [&](float u, float v2) {
    // A coordinate of 1.0 would give kAtlasSize, one past the last texel, hence the clamp.
    int x = std::clamp(int(u * eng::Font::kAtlasSize), 0, eng::Font::kAtlasSize - 1);
    int y = std::clamp(int(v2 * eng::Font::kAtlasSize), 0, eng::Font::kAtlasSize - 1);
    return atlas[std::size_t(y) * eng::Font::kAtlasSize + x];
  };
  const auto& q = l.quads[0];
  EXPECT_LT(at(q.uvMin.x, q.uvMax.y), 20);
  int inside = 0;
  for (float t = 0; t <= 1.0f; t += 0.05f)
    inside += at(q.uvMin.x + (q.uvMax.x - q.uvMin.x) * t, (q.uvMin.y + q.uvMax.y) / 2) > 128;
  EXPECT_GT(inside, 2);
}

}  // namespace
