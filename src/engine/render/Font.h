#pragma once
// Text glyphs: DejaVu Sans Bold (found through fontconfig, or a file given with --font) through
// SDL2_ttf, turned into signed-distance glyphs in one atlas so text scales and outlines cleanly.
// CPU only; the renderer uploads the atlas when its version changes. The atlas can be kept in a
// cache file between runs (FontCache.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/AtomicFile.h"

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
  /// The shared font starts from this cache file, made by `version` of the game (see LoadCache),
  /// and SaveDefaultCache writes it back. Set before the font is first used. Unless a font file
  /// is set, the file the cache names is used without asking fontconfig (a warm start never
  /// reads the font configuration).
  static void SetCacheFile(std::string file, std::string version);
  /// Writes the shared font's cache file when glyphs were added since it was read; false if it
  /// could not be written.
  static bool SaveDefaultCache();
  /// The shared font's cache file as it would be written now, when glyphs were added since it
  /// was read or last taken (which it then counts as saved); nothing otherwise.
  static std::optional<FileContents> TakeDefaultCache();
  /// Moves whenever glyphs are added to the shared font (0 before it is loaded).
  static std::uint32_t DefaultCacheChanges();
  /// The font file a cache file was made from by `version`, if that file is still there with the
  /// same size and date; empty otherwise. Reads the head of the cache only.
  static std::string CachedFontFile(const std::string& file, std::string_view version);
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
  /// Glyphs this font has rasterised itself (not read from a cache file).
  int glyphsRasterised() const { return glyphsRasterised_; }

  /// Replaces the atlas and glyphs with those of a cache file written by SaveCache for this font
  /// file (same path, size and date), these atlas settings and this `version`. A missing, foreign
  /// or damaged file is ignored (damage with one log line); false then.
  bool LoadCache(const std::string& file, std::string_view version);
  /// Writes the atlas and glyphs (atomically: a crash leaves the old file); false on failure.
  bool SaveCache(const std::string& file, std::string_view version) const;
  /// The bytes SaveCache writes.
  std::vector<std::uint8_t> CacheBytes(std::string_view version) const;
  /// Whether glyphs were added since the cache was loaded or saved.
  bool changedSinceCache() const { return atlasVersion_ != savedVersion_; }
  void MarkCacheSaved() { savedVersion_ = atlasVersion_; }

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
  std::string CacheKey(std::string_view version) const;

  void* font_ = nullptr;  // TTF_Font
  std::string path_;
  float ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<std::uint8_t> atlas_;
  std::uint32_t atlasVersion_ = 0;
  std::uint32_t savedVersion_ = 0;
  int glyphsRasterised_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace eng
