// The glyph cache file: the atlas and glyph table of a font saved in the data folder, so a
// returning player's first frame draws text without rasterising a glyph. A file made for another
// font file, size, atlas layout or game version, or one that is damaged, is ignored and replaced.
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
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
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
  w.Put(static_cast<std::uint32_t>(glyphs_.size()));
  for (const auto& [cp, g] : glyphs_) {
    w.Put(static_cast<std::uint32_t>(cp));
    w.Put(g);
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

bool Font::LoadCache(const std::string& file, std::string_view version) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto damaged = [&file] {
    Log::Warning("glyph cache '{}' is damaged: glyphs are made again", file);
    return false;
  };
  if (bytes.size() < sizeof kMagic + 8) return damaged();
  std::uint32_t sum = 0;
  std::memcpy(&sum, bytes.data() + bytes.size() - 4, 4);
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      Fnv1a(bytes.data(), bytes.size() - 4) != sum)
    return damaged();
  Reader r(bytes.data() + sizeof kMagic, bytes.size() - sizeof kMagic - 4);
  std::uint32_t format = 0, keySize = 0;
  if (!r.Get(format) || !r.Get(keySize) || keySize > kMaxKey) return damaged();
  const std::uint8_t* key = r.Take(keySize);
  if (!key) return damaged();
  // Another font, size or game version: not damage, just not ours any more.
  if (format != kFormat ||
      std::string_view(reinterpret_cast<const char*>(key), keySize) != CacheKey(version))
    return false;
  std::uint32_t count = 0;
  if (!r.Get(count) || count > kMaxGlyphs) return damaged();
  std::unordered_map<char32_t, Glyph> glyphs;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t cp = 0;
    Glyph g;
    if (!r.Get(cp) || !r.Get(g) || !InUnitSquare(g.uvMin) || !InUnitSquare(g.uvMax))
      return damaged();
    glyphs[static_cast<char32_t>(cp)] = g;
  }
  std::int32_t shelf[3] = {};
  std::uint32_t rows = 0;
  if (!r.Get(shelf) || !r.Get(rows) || rows > static_cast<std::uint32_t>(kAtlasSize))
    return damaged();
  if (shelf[0] < 0 || shelf[0] > kAtlasSize || shelf[1] < 0 || shelf[2] < 0 ||
      shelf[1] + shelf[2] > kAtlasSize || static_cast<std::uint32_t>(shelf[1] + shelf[2]) != rows)
    return damaged();
  const std::uint8_t* pixels = r.Take(static_cast<std::size_t>(rows) * kAtlasSize);
  if (!pixels || !r.AtEnd()) return damaged();
  glyphs_ = std::move(glyphs);
  std::fill(atlas_.begin(), atlas_.end(), 0);
  std::copy_n(pixels, static_cast<std::size_t>(rows) * kAtlasSize, atlas_.begin());
  shelfX_ = shelf[0];
  shelfY_ = shelf[1];
  shelfHeight_ = shelf[2];
  ++atlasVersion_;
  savedVersion_ = atlasVersion_;
  return true;
}

}  // namespace eng
