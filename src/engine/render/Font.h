#pragma once
// Text glyphs: DejaVu Sans Bold (found through fontconfig, or a file given with --font) through
// SDL2_ttf, turned into signed-distance glyphs in one atlas so text scales and outlines cleanly.
// CPU only; the renderer uploads the atlas when its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

enum class TextAnchor { Left, Center, Right };

/// One glyph quad of laid-out text, in pixels with y up; the origin is the text's anchor point
/// on the vertical middle of the whole block.
struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  glm::vec2 size{0.0f};  // width of the widest line, height of all lines
};

class Font {
 public:
  static constexpr int kBasePixels = 64;  // glyphs are rasterised at this size
  static constexpr int kSpread = 8;       // distance range of the field, base pixels
  static constexpr int kAtlasSize = 1024;

  /// Uses this font file instead of asking fontconfig (the --font setting).
  static void SetDefaultPath(std::string path);
  /// The system's bold sans font file (fontconfig, then the DejaVu path); empty if none.
  static std::string SystemFontPath();
  /// The shared font, loaded on first use; null (with one log line) if no font can be found.
  static Font* Default();
  /// Opens a font file; null on failure.
  static std::unique_ptr<Font> Open(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Lays out text at a font size in pixels (the em; a line is lineHeight(size) tall); lines
  /// split on "\n".
  TextLayout Layout(std::string_view utf8, float pixelSize, TextAnchor anchor);
  glm::vec2 Measure(std::string_view utf8, float pixelSize);
  /// Distance between baselines at a font size in pixels.
  float LineHeight(float pixelSize) const { return lineSkip_ * pixelSize / kBasePixels; }

  /// The atlas: one byte per pixel, kAtlasSize squared; 128 is the glyph edge.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  /// Bumped whenever glyphs were added to the atlas.
  std::uint32_t atlasVersion() const { return atlasVersion_; }
  const std::string& path() const { return path_; }

 private:
  struct Glyph {
    glm::vec2 offset{0.0f};  // top-left of the cell from the pen on the baseline (y up), base px
    glm::vec2 size{0.0f};    // cell size, base px
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0;
  };
  Font() = default;
  const Glyph& GetGlyph(char32_t cp);
  bool Rasterise(char32_t cp, Glyph& out);
  bool Place(int w, int h, int& x, int& y);

  void* font_ = nullptr;  // TTF_Font
  std::string path_;
  float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  std::uint32_t atlasVersion_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace eng
