/*
 * Keeps linked GL programs as driver binaries in a map keyed by a hash of name and sources, with
 * its state held in the current EngineContext. SetFile comes first; the first Load or Store after
 * it reads the file through Ready, which needs a current GL context. Load returns a program or 0,
 * and a program the caller then compiles is meant to go to Store. Take serialises the map once
 * something has changed, and Save writes that to disk.
 */
#include "engine/render/gl/ProgramCache.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/render/gl/Gl.h"

namespace eng::gl {
namespace {

// ReadFile rejects a file that starts differently, so a change to the layout Take writes needs a
// new value here.
constexpr char kMagic[8] = {'P', 'D', 'P', 'R', 'O', 'G', '0', '1'};

struct Binary {
  std::uint32_t format = 0;
  std::vector<char> bytes;
};

// An empty file name means caching is off, either because SetFile gave none or because Ready
// cleared it. changed marks data not yet taken and is reset by Take, while changes only counts up
// until SetFile replaces the state.
struct ProgramCacheState {
  std::string file, version;
  bool loaded = false, changed = false;
  std::uint64_t changes = 0;  // entries added or dropped this run
  std::string key;            // driver and game version the binaries were made by
  std::unordered_map<std::uint64_t, Binary> binaries;
};

ProgramCacheState& State() { return EngineContext::Current().Get<ProgramCacheState>(); }

std::uint64_t SourceHash(const char* name, const char* vs, const char* fs) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the three texts, each ended by a 0
  for (const char* s : {name, vs, fs}) {
    for (const char* c = s;; ++c) {
      // The ending 0 is hashed before the break, so the texts "ab", "c" and "a", "bc" do not run
      // together into the same input.
      h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
      if (!*c) break;
    }
  }
  return h;
}

std::string GlString(GLenum what) {
  const GLubyte* s = glGetString(what);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// Reads forward through a buffer that must outlive it. The checks subtract from the size rather
// than add to pos_, so a huge stored length cannot wrap round: with 10 bytes and pos_ at 8, asking
// for 4 fails as 2 < 4. A failed read leaves pos_ and the output as they were.
class Reader {
 public:
  explicit Reader(const std::vector<char>& data) : data_(data) {}
  template <class T>
  bool Get(T& out) {
    if (data_.size() - pos_ < sizeof(T)) return false;
    std::memcpy(&out, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool Bytes(std::size_t n, std::vector<char>& out) {
    if (data_.size() - pos_ < n) return false;
    out.assign(data_.begin() + pos_, data_.begin() + pos_ + n);
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  const std::vector<char>& data_;
  std::size_t pos_ = 0;
};

// A file of another driver or game version, or a damaged one, yields nothing: every program is
// then compiled as if there were no file.
std::unordered_map<std::uint64_t, Binary> ReadFile(const std::string& file,
                                                   const std::string& key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::vector<char> data{std::istreambuf_iterator<char>(in), {}};
  Reader r(data);
  char magic[sizeof kMagic];
  std::uint32_t keySize = 0, count = 0;
  std::vector<char> storedKey;
  for (char& c : magic)
    if (!r.Get(c)) return {};
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !r.Get(keySize) ||
      !r.Bytes(keySize, storedKey) || std::string(storedKey.begin(), storedKey.end()) != key ||
      !r.Get(count))
    return {};
  std::unordered_map<std::uint64_t, Binary> binaries;
  // The fields follow the order in which Take writes them. Nothing is reserved from count, so a
  // damaged value just runs out of data, and the entries read so far are discarded.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t hash = 0;
    std::uint32_t size = 0;
    Binary b;
    if (!r.Get(hash) || !r.Get(b.format) || !r.Get(size) || !r.Bytes(size, b.bytes)) return {};
    binaries[hash] = std::move(b);
  }
  if (!r.AtEnd()) return {};
  return binaries;
}

// Read on the first program, once a GL context names the driver.
ProgramCacheState* Ready() {
  ProgramCacheState& s = State();
  if (s.file.empty()) return nullptr;
  if (!s.loaded) {
    // Set before the checks so that the driver is queried and the file read only once per SetFile.
    s.loaded = true;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {  // the driver keeps no binaries (Mesa without its disk cache)
      s.file.clear();
      return nullptr;
    }
    s.key = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) +
            '\n' + s.version;
    s.binaries = ReadFile(s.file, s.key);
  }
  return &s;
}

}  // namespace

// Replacing the whole state drops the loaded binaries and sets the change count back to 0; the
// next Load or Store reads the new file.
void ProgramCache::SetFile(std::string file, std::string version) {
  ProgramCacheState& s = State();
  s = ProgramCacheState{};
  s.file = std::move(file);
  s.version = std::move(version);
}

unsigned ProgramCache::Load(const char* name, const char* vertexSource,
                            const char* fragmentSource) {
  ProgramCacheState* s = Ready();
  if (!s) return 0;
  auto it = s->binaries.find(SourceHash(name, vertexSource, fragmentSource));
  if (it == s->binaries.end()) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, it->second.format, it->second.bytes.data(),
                  static_cast<GLsizei>(it->second.bytes.size()));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  // A refused binary (new driver build, damage the key missed) may leave an error pending that
  // the renderer's set-up check would take for its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (ok) return program;
  glDeleteProgram(program);
  // Dropping the entry and marking the change keeps the refused binary out of the next file, even
  // if no replacement is stored.
  s->binaries.erase(it);
  s->changed = true;
  ++s->changes;
  return 0;
}

void ProgramCache::Store(unsigned program, const char* name, const char* vertexSource,
                         const char* fragmentSource) {
  ProgramCacheState* s = Ready();
  if (!s) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  Binary b;
  b.bytes.resize(static_cast<std::size_t>(length));
  GLenum format = 0;
  glGetProgramBinary(program, length, &length, &format, b.bytes.data());
  // The first error has to be kept before the loop below clears the rest. One left pending by
  // earlier calls counts as a failure too, and the binary is then not kept.
  const bool failed = glGetError() != GL_NO_ERROR;
  while (glGetError() != GL_NO_ERROR) {
  }
  if (failed || length <= 0) return;
  b.bytes.resize(static_cast<std::size_t>(length));
  b.format = format;
  s->binaries[SourceHash(name, vertexSource, fragmentSource)] = std::move(b);
  s->changed = true;
  ++s->changes;
}

std::optional<FileContents> ProgramCache::Take() {
  ProgramCacheState* s = EngineContext::Current().Find<ProgramCacheState>();
  if (!s || s->file.empty() || !s->changed) return std::nullopt;
  FileContents file{s->file, {}};
  std::vector<std::uint8_t>& out = file.bytes;
  // Numbers are appended as raw memory, in the machine's byte order, as Reader copies them back. A
  // 40-byte key and one 1000-byte binary make 8 + 4 + 40 + 4 + (8 + 4 + 4 + 1000) = 1072 bytes.
  auto put = [&out](const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  };
  auto put32 = [&put](std::uint32_t v) { put(&v, sizeof v); };
  put(kMagic, sizeof kMagic);
  put32(static_cast<std::uint32_t>(s->key.size()));
  put(s->key.data(), s->key.size());
  put32(static_cast<std::uint32_t>(s->binaries.size()));
  for (const auto& [hash, b] : s->binaries) {
    put(&hash, sizeof hash);
    put32(b.format);
    put32(static_cast<std::uint32_t>(b.bytes.size()));
    put(b.bytes.data(), b.bytes.size());
  }
  // Cleared before anything reaches the disk, so a caller that fails to write the result has to
  // set it again, as Save does.
  s->changed = false;
  return file;
}

std::uint64_t ProgramCache::Changes() {
  const ProgramCacheState* s = EngineContext::Current().Find<ProgramCacheState>();
  return s ? s->changes : 0;
}

// Having nothing to write also counts as success; false means only that the write failed.
bool ProgramCache::Save() {
  std::optional<FileContents> file = Take();
  if (!file) return true;
  std::string error;
  if (WriteFileAtomically(*file, &error)) return true;
  Log::Warning("program cache: {}", error);
  // Still to be written: a later save may succeed.
  State().changed = true;
  return false;
}

}  // namespace eng::gl
