// The glyph cache file: the atlas, glyph table, metrics and kerning of a font saved in the data
// folder, so a returning player's first frame lays out and draws text without opening the font.
// A file made for another font file, size, atlas layout, format or game version, or one that is
// damaged, is ignored and replaced.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/render/Font.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'P', 'D', 'G', 'L', 'Y', 'P', 'H', 'S'};
// 2: the font's metrics and kerning pairs, so that a cache alone lays text out.
constexpr std::uint32_t kFormat = 2;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
constexpr std::uint32_t kMaxKerningPairs = 1u << 22;
constexpr std::size_t kMaxKey = 4096;

std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

class Writer {
 public:
  template <typename T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void PutBytes(const std::uint8_t* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
  std::vector<std::uint8_t> bytes;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Get(T& value) {
    if (size_ - at_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  const std::uint8_t* Take(std::size_t n) {
    if (size_ - at_ < n) return nullptr;
    const std::uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

bool InUnitSquare(glm::vec2 v) { return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }

}  // namespace

struct Font::CacheContents {
  std::string fontFile;
  Metrics metrics;
  std::unordered_map<char32_t, Glyph> glyphs;
  std::unordered_map<std::uint64_t, float> kerning;
  std::int32_t shelf[3] = {};
  std::vector<std::uint8_t> atlasRows;  // the used rows, kAtlasSize bytes each
};

namespace {

// What a cache is made for: the game version, the font file (path, size and date) and the atlas
// settings. Its second line is the font file's path.
std::string CacheKeyFor(const std::string& fontFile, std::string_view version) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(fontFile, ec);
  const auto stamp = std::filesystem::last_write_time(fontFile, ec).time_since_epoch().count();
  return std::string(version) + "\n" + fontFile + "\n" + std::to_string(ec ? 0 : size) + "\n" +
         std::to_string(stamp) + "\n" + std::to_string(Font::kBasePixels) + " " +
         std::to_string(Font::kSpread) + " " + std::to_string(Font::kAtlasSize);
}

}  // namespace

std::string Font::CacheKey(std::string_view version) const { return CacheKeyFor(path_, version); }

std::string Font::CachedFontFile(const std::string& file, std::string_view version) {
  // Only the head is read: the key comes right after the magic and the format.
  std::ifstream in(file, std::ios::binary);
  char magic[sizeof kMagic] = {};
  std::uint32_t format = 0, keySize = 0;
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !in.read(reinterpret_cast<char*>(&format), sizeof format) || format != kFormat ||
      !in.read(reinterpret_cast<char*>(&keySize), sizeof keySize) || keySize > kMaxKey)
    return {};
  std::string key(keySize, '\0');
  if (!in.read(key.data(), keySize)) return {};
  const std::size_t from = key.find('\n');
  const std::size_t to = from == std::string::npos ? from : key.find('\n', from + 1);
  if (to == std::string::npos) return {};
  std::string fontFile = key.substr(from + 1, to - from - 1);
  // A file changed or gone since (an update of the fonts) sends the caller back to fontconfig.
  std::error_code ec;
  if (fontFile.empty() || !std::filesystem::is_regular_file(fontFile, ec) ||
      CacheKeyFor(fontFile, version) != key)
    return {};
  return fontFile;
}

std::vector<std::uint8_t> Font::CacheBytes(std::string_view version) const {
  Writer w;
  w.PutBytes(reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic);
  w.Put(kFormat);
  const std::string key = CacheKey(version);
  w.Put(static_cast<std::uint32_t>(key.size()));
  w.PutBytes(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  w.Put(metrics_.ascent);
  w.Put(metrics_.descent);
  w.Put(metrics_.lineSkip);
  w.Put(static_cast<std::uint32_t>(glyphs_.size()));
  for (const auto& [cp, g] : glyphs_) {
    w.Put(static_cast<std::uint32_t>(cp));
    w.Put(g);
  }
  w.Put(static_cast<std::uint32_t>(kerning_.size()));
  for (const auto& [pair, k] : kerning_) {
    w.Put(pair);
    w.Put(k);
  }
  const std::int32_t shelf[3] = {shelfX_, shelfY_, shelfHeight_};
  w.Put(shelf);
  const int rows = std::min(kAtlasSize, shelfY_ + shelfHeight_);
  w.Put(static_cast<std::uint32_t>(rows));
  w.PutBytes(atlas_.data(), static_cast<std::size_t>(rows) * kAtlasSize);
  w.Put(Fnv1a(w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

bool Font::SaveCache(const std::string& file, std::string_view version) const {
  std::string error;
  if (WriteFileAtomically({file, CacheBytes(version)}, &error)) return true;
  Log::Warning("glyph cache: {}", error);
  return false;
}

Font::CacheRead Font::ReadCache(const std::string& file, std::string_view version,
                                CacheContents& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return CacheRead::Missing;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (bytes.size() < sizeof kMagic + 8) return CacheRead::Damaged;
  std::uint32_t sum = 0;
  std::memcpy(&sum, bytes.data() + bytes.size() - 4, 4);
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      Fnv1a(bytes.data(), bytes.size() - 4) != sum)
    return CacheRead::Damaged;
  Reader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic - 4);
  std::uint32_t format = 0, keySize = 0;
  if (!r.Get(format)) return CacheRead::Damaged;
  // An older layout (one without the metrics, say): not damage, just not ours any more.
  if (format != kFormat) return CacheRead::NotOurs;
  if (!r.Get(keySize) || keySize > kMaxKey) return CacheRead::Damaged;
  const std::uint8_t* keyBytes = r.Take(keySize);
  if (!keyBytes) return CacheRead::Damaged;
  // The key names the font file; rebuilt for that file today it must be the same (same game
  // version, file size and date, atlas settings).
  const std::string key(reinterpret_cast<const char*>(keyBytes), keySize);
  const std::size_t from = key.find('\n');
  const std::size_t to = from == std::string::npos ? from : key.find('\n', from + 1);
  if (to == std::string::npos) return CacheRead::Damaged;
  out.fontFile = key.substr(from + 1, to - from - 1);
  std::error_code ec;
  if (out.fontFile.empty() || !std::filesystem::is_regular_file(out.fontFile, ec) ||
      CacheKeyFor(out.fontFile, version) != key)
    return CacheRead::NotOurs;
  Metrics& m = out.metrics;
  if (!r.Get(m.ascent) || !r.Get(m.descent) || !r.Get(m.lineSkip) || !std::isfinite(m.ascent) ||
      !std::isfinite(m.descent) || !std::isfinite(m.lineSkip) || m.lineSkip <= 0)
    return CacheRead::Damaged;
  std::uint32_t count = 0;
  if (!r.Get(count) || count > kMaxGlyphs) return CacheRead::Damaged;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t cp = 0;
    Glyph g;
    if (!r.Get(cp) || !r.Get(g) || !InUnitSquare(g.uvMin) || !InUnitSquare(g.uvMax))
      return CacheRead::Damaged;
    out.glyphs[static_cast<char32_t>(cp)] = g;
  }
  if (!r.Get(count) || count > kMaxKerningPairs) return CacheRead::Damaged;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t pair = 0;
    float k = 0;
    if (!r.Get(pair) || !r.Get(k) || !std::isfinite(k)) return CacheRead::Damaged;
    out.kerning[pair] = k;
  }
  std::int32_t* shelf = out.shelf;
  std::uint32_t rows = 0;
  if (!r.Get(out.shelf) || !r.Get(rows) || rows > static_cast<std::uint32_t>(kAtlasSize))
    return CacheRead::Damaged;
  if (shelf[0] < 0 || shelf[0] > kAtlasSize || shelf[1] < 0 || shelf[2] < 0 ||
      shelf[1] + shelf[2] > kAtlasSize || static_cast<std::uint32_t>(shelf[1] + shelf[2]) != rows)
    return CacheRead::Damaged;
  const std::uint8_t* pixels = r.Take(static_cast<std::size_t>(rows) * kAtlasSize);
  if (!pixels || !r.AtEnd()) return CacheRead::Damaged;
  out.atlasRows.assign(pixels, pixels + static_cast<std::size_t>(rows) * kAtlasSize);
  return CacheRead::Taken;
}

void Font::TakeCache(CacheContents&& c) {
  metrics_ = c.metrics;
  glyphs_ = std::move(c.glyphs);
  kerning_ = std::move(c.kerning);
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  std::copy(c.atlasRows.begin(), c.atlasRows.end(), atlas_.begin());
  shelfX_ = c.shelf[0];
  shelfY_ = c.shelf[1];
  shelfHeight_ = c.shelf[2];
  ++atlasVersion_;
  savedChanges_ = changes_;
}

std::unique_ptr<Font> Font::FromCache(const std::string& file, std::string_view version,
                                      const std::string& fontFile) {
  CacheContents contents;
  if (ReadCache(file, version, contents) != CacheRead::Taken) return nullptr;
  if (!fontFile.empty() && contents.fontFile != fontFile) return nullptr;
  std::unique_ptr<Font> font = Unopened(contents.fontFile);
  font->TakeCache(std::move(contents));
  return font;
}

bool Font::LoadCache(const std::string& file, std::string_view version) {
  CacheContents contents;
  const CacheRead read = ReadCache(file, version, contents);
  if (read == CacheRead::Damaged)
    Log::Warning("glyph cache '{}' is damaged: glyphs are made again", file);
  // Made from another font file, or from this one when it measured otherwise.
  if (read != CacheRead::Taken || contents.fontFile != path_ || contents.metrics != metrics_)
    return false;
  TakeCache(std::move(contents));
  return true;
}

}  // namespace eng
