/*
 * Finds and opens the default font, turns its glyphs into signed distance fields packed in one
 * atlas, and lays out text as textured quads. Layout decodes the UTF-8 and asks for each glyph; a
 * glyph missing from the table is rasterised, placed in the atlas and stored with its kerning
 * against the known glyphs. The font file is opened only when something missing is needed, so a
 * font restored from a cache can work without it. The default font, its path and its cache
 * settings live in the current engine context, and have to be set before the default font is first
 * requested.
 */
#include "engine/render/Font.h"

#include "engine/core/EngineContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/SignedDistance.h"

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct FontState {
  std::string defaultPath;
  std::string cacheFile, cacheVersion;
  TextLibraryFiles libraryFiles;
  std::unique_ptr<Font> defaultFont;
  // Remembers the attempt, not its success: after a failure the default font stays null and is not
  // looked for again.
  bool triedDefault = false;
};
FontState& State() { return EngineContext::Current().Get<FontState>(); }
std::string& DefaultPathSetting() { return State().defaultPath; }

// Returns an empty string on every failure, so the caller can go on to its fixed path.
std::string FindWithFontconfig(const TextLibraryFiles& files) {
  std::string found, error;
  const auto lib = TextLibrary::OpenFontconfig(files, error);
  if (!lib) {
    Log::Warning("fontconfig is not available ({}): trying the usual font folder", error);
    return found;
  }
  const FontconfigApi& fc = lib->fontconfig();
  if (!fc.Init()) return found;
  FcPattern* pattern = fc.NameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  if (!pattern) return found;
  fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = fc.FontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the matched pattern, so it is copied into `found` before that pattern
    // is destroyed.
    if (fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      found = reinterpret_cast<const char*>(file);
    fc.PatternDestroy(match);
  }
  fc.PatternDestroy(pattern);
  return found;
}

// The order matters, as kerning of "AV" and "VA" may differ: 'A' (0x41) then 'V' (0x56) gives
// 0x0000004100000056.
std::uint64_t PairKey(char32_t left, char32_t right) {
  return (static_cast<std::uint64_t>(left) << 32) | static_cast<std::uint64_t>(right);
}

}  // namespace

std::string Font::SystemFontPath(const TextLibraryFiles& files) {
  std::string path = FindWithFontconfig(files);
  if (!path.empty()) return path;
  const char* known = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::error_code ec;
  return std::filesystem::exists(known, ec) ? known : std::string();
}

// A malformed sequence yields one U+FFFD and skips a single byte, so decoding picks up again at
// the next valid character. The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9, while the overlong C0 80
// gives two replacement characters.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    }
    // `extra` is still 0 for a stray continuation byte or an invalid lead byte. The second test
    // keeps the last continuation byte inside the text, so a sequence cut off at the end is
    // rejected before it is read.
    bool ok = extra > 0 && i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are malformed too.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void Font::SetDefaultPath(std::string path) { DefaultPathSetting() = std::move(path); }

Font* Font::Default() {
  FontState& s = State();
  if (s.triedDefault) return s.defaultFont.get();
  s.triedDefault = true;
  // A returning player's glyph cache holds every glyph, metric and kerning pair the text of a
  // start needs: the font file, SDL2_ttf and fontconfig (which reads and parses its whole
  // configuration on first use) are left alone until a glyph is missing.
  std::string path = DefaultPathSetting();
  if (!s.cacheFile.empty()) {
    s.defaultFont = FromCache(s.cacheFile, s.cacheVersion, path);
    if (s.defaultFont) return s.defaultFont.get();
    // The cache could not stand in for the font, but it may still name the file it was made from,
    // which spares the fontconfig search.
    if (path.empty()) path = CachedFontFile(s.cacheFile, s.cacheVersion);
  }
  if (!path.empty()) s.defaultFont = Open(path);
  // The system search is only for when no path was set: a set path that fails to open is not
  // silently replaced by another font.
  if (!s.defaultFont && DefaultPathSetting().empty()) {
    path = SystemFontPath(s.libraryFiles);
    if (!path.empty()) s.defaultFont = Open(path);
  }
  if (path.empty()) Log::Error("no font found: install fonts-dejavu-core or pass --font FILE");
  if (s.defaultFont && !s.cacheFile.empty()) s.defaultFont->LoadCache(s.cacheFile, s.cacheVersion);
  return s.defaultFont.get();
}

void Font::SetCacheFile(std::string file, std::string version) {
  State().cacheFile = std::move(file);
  State().cacheVersion = std::move(version);
}

// Having nothing to save counts as success. After a failed write the changes are not marked as
// saved, so a later call tries again.
bool Font::SaveDefaultCache() {
  FontState& s = State();
  Font* font = s.defaultFont.get();
  if (!font || s.cacheFile.empty() || !font->changedSinceCache()) return true;
  if (!font->SaveCache(s.cacheFile, s.cacheVersion)) return false;
  font->MarkCacheSaved();
  return true;
}

// Hands the bytes over instead of writing them. They are marked as saved here already, so the
// caller takes on the duty of writing them.
std::optional<FileContents> Font::TakeDefaultCache() {
  FontState& s = State();
  Font* font = s.defaultFont.get();
  if (!font || s.cacheFile.empty() || !font->changedSinceCache()) return std::nullopt;
  FileContents file{s.cacheFile, font->CacheBytes(s.cacheVersion)};
  font->MarkCacheSaved();
  return file;
}

std::uint32_t Font::DefaultCacheChanges() {
  const Font* font = State().defaultFont.get();
  return font ? font->changes_ : 0;
}

void Font::SetTextLibraryFiles(TextLibraryFiles files) { State().libraryFiles = std::move(files); }

// Builds a font that knows its path and library files but has opened nothing; OpenFile can do that
// later, when a glyph is missing.
std::unique_ptr<Font> Font::Unopened(std::string path) {
  std::unique_ptr<Font> font(new Font());
  font->path_ = std::move(path);
  font->libraryFiles_ = State().libraryFiles;
  return font;
}

std::unique_ptr<Font> Font::Open(const std::string& path) {
  std::unique_ptr<Font> font = Unopened(path);
  if (!font->OpenFile()) return nullptr;
  font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  return font;
}

// Opens the library and the file on first need; later calls return the remembered outcome. The
// failure flag is set up front and cleared only at the end, so each early return leaves it set.
// Failures after the library has loaded also drop it, so a non-null font_ implies a loaded
// library_.
bool Font::OpenFile() {
  if (font_) return true;
  if (openFailed_) return false;
  openFailed_ = true;  // one attempt, one log line
  std::string error;
  library_ = TextLibrary::OpenTtf(libraryFiles_, error);
  if (!library_) {
    Log::Failure("the text library is not available ({}): text lacks the glyphs not cached", error);
    return false;
  }
  const TtfApi& ttf = library_->ttf();
  if (!ttf.WasInit() && ttf.Init() != 0) {
    Log::Failure("font engine failed to start: {}", SDL_GetError());
    library_.reset();
    return false;
  }
  TTF_Font* opened = ttf.OpenFont(path_.c_str(), kBasePixels);
  if (!opened) {
    Log::Error("font '{}' could not be opened: {}", path_, SDL_GetError());
    library_.reset();
    return false;
  }
  ttf.SetFontHinting(opened, TTF_HINTING_LIGHT);
  const Metrics metrics{static_cast<float>(ttf.FontAscent(opened)),
                        static_cast<float>(-ttf.FontDescent(opened)),
                        static_cast<float>(ttf.FontLineSkip(opened))};
  // A cache is only taken for the same file (path, size, date), so this is a file rewritten in
  // place within the same second: what was cached from it may no longer fit.
  if (!glyphs_.empty() && metrics != metrics_) {
    Log::Warning("font '{}' changed since its glyph cache: glyphs are made again", path_);
    glyphs_.clear();
    kerning_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++atlasVersion_;
    ++changes_;
  }
  metrics_ = metrics;
  font_ = opened;
  openFailed_ = false;
  return true;
}

Font::~Font() {
  // Once SDL_ttf has been shut down its fonts must no longer be closed, hence the check.
  if (font_ && library_->ttf().WasInit()) library_->ttf().CloseFont(font_);
}

// Packs rectangles left to right on shelves, with a free pixel between neighbours so that they do
// not touch. After boxes of 20x30 and 10x24 the next x is 32; when the row is full, the next shelf
// starts 31 rows lower, below the tallest box. Returns false when the box does not fit, and x and
// y are then untouched.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w > kAtlasSize || h > kAtlasSize) return false;
  if (shelfX_ + w > kAtlasSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// Fills `out` for one glyph and needs the font to be open. The advance is set first, so a glyph
// without visible pixels still moves the pen. May empty the glyph table, which invalidates
// references to glyphs obtained earlier.
bool Font::Rasterise(char32_t cp, Glyph& out) {
  const TtfApi& ttf = library_->ttf();
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (ttf.GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
  out.advance = static_cast<float>(advance);
  SDL_Surface* raw = ttf.RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
  if (!raw) return true;  // nothing to draw (a space): advance only
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return true;
  // The surface's pen origin: left of it by any negative bearing; the baseline sits at the
  // ascent, lower when the glyph rises above the ascent.
  const int originX = -std::min(0, minx);
  const int ascent = static_cast<int>(metrics_.ascent);
  // With an ascent of 50 and a glyph top of 53 the baseline is at row 53 of the surface; for a
  // lower glyph it stays at row 50.
  const int baseline = ascent + std::max(0, maxy - ascent);
  // The box starts inverted, so x1 stays at -1 when no pixel has any alpha.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  auto alphaAt = [s](int x, int y) {
    auto* row = static_cast<const std::uint32_t*>(s->pixels) + y * (s->pitch / 4);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    SDL_FreeSurface(s);
    return true;
  }
  // The margin gives the distance field room to fall off outside the outline on every side.
  const int pad = kSpread;
  const int w = x1 - x0 + 1 + 2 * pad, h = y1 - y0 + 1 + 2 * pad;
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) coverage[(y - y0 + pad) * w + (x - x0 + pad)] = alphaAt(x, y);
  SDL_FreeSurface(s);
  int ax = 0, ay = 0;
  if (!Place(w, h, ax, ay)) {
    // Full: start the atlas again; glyphs come back as they are needed.
    Log::Warning("text atlas full: clearing it");
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Fails only for a glyph too big for an empty atlas, which then keeps just its advance.
    if (!Place(w, h, ax, ay)) return true;
  }
  std::vector<std::uint8_t> field = SignedDistanceField(coverage, w, h, kSpread);
  ++glyphsRasterised_;
  for (int y = 0; y < h; ++y) std::copy_n(&field[y * w], w, &atlas_[(ay + y) * kAtlasSize + ax]);
  ++atlasVersion_;
  // Offset from the pen to the top left corner of the padded box, y up. With a pad of 4, x0 3, y0
  // 10, originX 0 and baseline 50 it is (-1, 44).
  out.offset = {static_cast<float>(x0 - pad - originX), static_cast<float>(baseline - (y0 - pad))};
  out.size = {static_cast<float>(w), static_cast<float>(h)};
  const float inv = 1.0f / kAtlasSize;
  out.uvMin = {ax * inv, ay * inv};
  out.uvMax = {(ax + w) * inv, (ay + h) * inv};
  return true;
}

// The reference points into the table and may not outlive the next call, since rasterising another
// glyph can clear the table.
const Font::Glyph& Font::GetGlyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  if (!OpenFile()) return none_;  // not kept: the glyph comes once the font can be opened
  const TtfApi& ttf = library_->ttf();
  if (cp != kReplacement && cp != U'?' && !ttf.GlyphIsProvided32(font_, cp)) {
    // A copy: adding cp may rehash the table the stand-in lives in.
    const Glyph standIn =
        GetGlyph(ttf.GlyphIsProvided32(font_, kReplacement) ? kReplacement : U'?');
    return AddGlyph(cp, standIn);
  }
  Glyph g;
  Rasterise(cp, g);
  return AddGlyph(cp, g);
}

const Font::Glyph& Font::AddGlyph(char32_t cp, const Glyph& glyph) {
  // Kerning of the new glyph against every known one (both ways), so the table stays complete
  // for the cached glyphs: text of known glyphs never needs the font file.
  const TtfApi& ttf = library_->ttf();
  auto learn = [&](char32_t left, char32_t right) {
    const int k = ttf.GetFontKerningSizeGlyphs32(font_, left, right);
    // Zero pairs are not stored: for two glyphs in the table, Kerning reads a missing entry as 0.
    if (k != 0) kerning_[PairKey(left, right)] = static_cast<float>(k);
  };
  for (const auto& known : glyphs_) {
    learn(known.first, cp);
    learn(cp, known.first);
  }
  // cp is not in the table yet, so the loop has not covered the pair of cp with itself.
  learn(cp, cp);
  ++changes_;
  return glyphs_[cp] = glyph;
}

// Pairs survive clearing the atlas, so the pair table is consulted before the glyph table.
float Font::Kerning(char32_t left, char32_t right) {
  if (auto it = kerning_.find(PairKey(left, right)); it != kerning_.end()) return it->second;
  if (glyphs_.count(left) && glyphs_.count(right)) return 0;
  // One of them left the table (the atlas was cleared since) or never came: ask the font.
  if (!OpenFile()) return 0;
  return static_cast<float>(library_->ttf().GetFontKerningSizeGlyphs32(font_, left, right));
}

// Works in base-size units times `scale`, with y up and the pen on the baseline. Width is the sum
// of advances and kerning, not the extent of the ink. Empty text still counts as one line, and a
// trailing newline adds another.
TextLayout Font::Layout(std::string_view utf8, float pixelSize, TextAnchor anchor) {
  TextLayout layout;
  const float scale = std::max(pixelSize, 0.0f) / kBasePixels;
  std::u32string text = DecodeUtf8(utf8);
  // Lay out each line at the origin first, then shift the lines for the anchor.
  struct Line {
    // A range of quads, not of characters: spaces and other glyphs without a picture add none.
    std::size_t first, last;
    float width;
  };
  std::vector<Line> lines;
  float penX = 0, penY = 0;
  std::size_t lineStart = 0;
  char32_t prev = 0;
  for (char32_t cp : text) {
    if (cp == U'\n') {
      lines.push_back({lineStart, layout.quads.size(), penX});
      lineStart = layout.quads.size();
      penX = 0;
      penY -= metrics_.lineSkip * scale;
      // Zero means no previous glyph, so no kerning is applied across a line break.
      prev = 0;
      continue;
    }
    if (cp == U'\r') continue;
    const Glyph& g = GetGlyph(cp);
    if (prev) penX += Kerning(prev, cp) * scale;
    prev = cp;
    if (g.size.x > 0) {
      glm::vec2 topLeft = glm::vec2(penX, penY) + g.offset * scale;
      // The quad's min corner is its bottom left, but atlas rows run downwards, so the bottom
      // takes the larger v.
      layout.quads.push_back({{topLeft.x, topLeft.y - g.size.y * scale},
                              {topLeft.x + g.size.x * scale, topLeft.y},
                              {g.uvMin.x, g.uvMax.y},
                              {g.uvMax.x, g.uvMin.y}});
    }
    penX += g.advance * scale;
  }
  lines.push_back({lineStart, layout.quads.size(), penX});
  const float lineHeight = metrics_.lineSkip * scale;
  const float height = lineHeight * static_cast<float>(lines.size());
  // The block's vertical middle is the origin: the first baseline is an ascent below its top.
  const float firstBaseline = height * 0.5f - metrics_.ascent * scale;
  for (const Line& line : lines) {
    layout.size.x = std::max(layout.size.x, line.width);
    float dx = anchor == TextAnchor::Left     ? 0
               : anchor == TextAnchor::Center ? -line.width * 0.5f
                                              : -line.width;
    for (std::size_t i = line.first; i < line.last; ++i) {
      layout.quads[i].min += glm::vec2(dx, firstBaseline);
      layout.quads[i].max += glm::vec2(dx, firstBaseline);
    }
  }
  layout.size.y = height;
  return layout;
}

// Runs the full layout, so measuring also rasterises missing glyphs. The anchor shifts quads but
// does not affect the size.
glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) {
  return Layout(utf8, pixelSize, TextAnchor::Left).size;
}

}  // namespace eng
