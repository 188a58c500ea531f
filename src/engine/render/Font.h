#pragma once
// Text glyphs: DejaVu Sans Bold (found through fontconfig, or a file given with --font) through
// SDL2_ttf, turned into signed-distance glyphs in one atlas so text scales and outlines cleanly.
// CPU only; the renderer uploads the atlas when its version changes. The atlas, the font's
// metrics and its kerning can be kept in a cache file between runs (FontCache.cpp); a font started
// from one opens its file (and loads the text libraries) only when text needs a glyph it lacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/AtomicFile.h"
#include "engine/render/TextLibrary.h"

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
  /// The system's bold sans font file (fontconfig, then the DejaVu path); empty if none. It reads
  /// no engine state, so a worker thread (a picture drawn off the game thread) may ask too.
  static std::string SystemFontPath(const TextLibraryFiles& files = {});
  /// The shared font, loaded on first use; null (with one log line) if no font can be found.
  static Font* Default();
  /// The shared font starts from this cache file, made by `version` of the game (see FromCache),
  /// and SaveDefaultCache writes it back. Set before the font is first used. A cache of the font
  /// file set (or of any, when none is set) is used alone: a warm start neither opens the font
  /// nor reads the font configuration until a glyph is missing.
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
  /// A font made from a cache file of `version` alone, without opening the font file it names
  /// (and without loading the text libraries); null when the file is missing, foreign, stale or
  /// damaged, or, with `fontFile` given, names another font file. The font file is opened when
  /// text first needs a glyph the cache lacks.
  static std::unique_ptr<Font> FromCache(const std::string& file, std::string_view version,
                                         const std::string& fontFile = {});
  /// The libraries the fonts load from now on (tests point them at files that do not exist).
  static void SetTextLibraryFiles(TextLibraryFiles files);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Lays out text at a font size in pixels (the em; a line is lineHeight(size) tall); lines
  /// split on "\n".
  TextLayout Layout(std::string_view utf8, float pixelSize, TextAnchor anchor);
  glm::vec2 Measure(std::string_view utf8, float pixelSize);
  /// Distance between baselines at a font size in pixels.
  float LineHeight(float pixelSize) const { return metrics_.lineSkip * pixelSize / kBasePixels; }

  /// The atlas: one byte per pixel, kAtlasSize squared; 128 is the glyph edge.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  /// Bumped whenever glyphs were added to the atlas.
  std::uint32_t atlasVersion() const { return atlasVersion_; }
  const std::string& path() const { return path_; }
  /// Glyphs this font has rasterised itself (not read from a cache file).
  int glyphsRasterised() const { return glyphsRasterised_; }
  /// Whether the font file is open (a font from a cache opens it on its first missing glyph).
  bool fileOpen() const { return font_ != nullptr; }

  /// Replaces the atlas and glyphs with those of a cache file written by SaveCache for this font
  /// file (same path, size and date), these atlas settings and this `version`. A missing, foreign
  /// or damaged file is ignored (damage with one log line); false then.
  bool LoadCache(const std::string& file, std::string_view version);
  /// Writes the atlas and glyphs (atomically: a crash leaves the old file); false on failure.
  bool SaveCache(const std::string& file, std::string_view version) const;
  /// The bytes SaveCache writes.
  std::vector<std::uint8_t> CacheBytes(std::string_view version) const;
  /// Whether glyphs were added since the cache was loaded or saved.
  bool changedSinceCache() const { return changes_ != savedChanges_; }
  void MarkCacheSaved() { savedChanges_ = changes_; }

 private:
  struct Metrics {
    float ascent = 0, descent = 0, lineSkip = 0;  // base px
    bool operator==(const Metrics&) const = default;
  };
  struct Glyph {
    glm::vec2 offset{0.0f};  // top-left of the cell from the pen on the baseline (y up), base px
    glm::vec2 size{0.0f};    // cell size, base px
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0;
  };
  struct CacheContents;
  enum class CacheRead { Taken, Missing, NotOurs, Damaged };
  Font() = default;
  static std::unique_ptr<Font> Unopened(std::string path);
  bool OpenFile();
  const Glyph& GetGlyph(char32_t cp);
  const Glyph& AddGlyph(char32_t cp, const Glyph& glyph);
  float Kerning(char32_t left, char32_t right);
  bool Rasterise(char32_t cp, Glyph& out);
  bool Place(int w, int h, int& x, int& y);
  std::string CacheKey(std::string_view version) const;
  static CacheRead ReadCache(const std::string& file, std::string_view version, CacheContents& out);
  void TakeCache(CacheContents&& contents);

  TTF_Font* font_ = nullptr;
  std::unique_ptr<TextLibrary> library_;  // SDL2_ttf, while font_ is open
  TextLibraryFiles libraryFiles_;
  bool openFailed_ = false;  // tried once; text goes on without the glyphs it lacks
  std::string path_;
  Metrics metrics_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  // Every pair of the glyphs in glyphs_ whose kerning is not zero, in base px; a pair of those
  // glyphs not found here kerns by zero, so text of cached glyphs needs no font file.
  std::unordered_map<std::uint64_t, float> kerning_;
  const Glyph none_{};  // a glyph the font could not give: nothing drawn, no advance
  std::vector<std::uint8_t> atlas_;
  std::uint32_t atlasVersion_ = 0;
  std::uint32_t changes_ = 0, savedChanges_ = 0;  // glyphs and kerning added
  int glyphsRasterised_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace eng
