// Programs taken from the driver-binary cache must draw exactly what freshly compiled ones draw,
// and a cache file that is damaged or from another driver or game version must never stop a
// program from being built.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ProgramCache.h"
#include "platform/sdl/SdlWindow.h"

namespace {

namespace fs = std::filesystem;
using eng::gl::ProgramCache;

// Draws one triangle with a colour pattern into a small hidden window and compares the pixels read
// back, byte for byte, between a program compiled without a cache file and one that went through
// the cache. ProgramCache is process-wide state, so the order of calls matters: SetFile, build,
// Save, then SetFile again to play the next start before Load. The window must exist before any GL
// call. Draw deletes the program it is given, so each handle is good for one drawing.
constexpr int kSize = 32;
// Needs no vertex buffer: vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so the corners
// land at (-1,-1), (3,-1) and (-1,3). That one triangle covers the whole viewport.
constexpr const char* kVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
// The divisor 32.0 matches kSize and has to change with it, so that uv runs from 0 to 1 over the
// window. The colour differs from pixel to pixel, which lets a wrongly restored program show up in
// the comparison.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() {
  vec2 uv = gl_FragCoord.xy / 32.0;
  color = vec4(uv.x, uv.y, fract(uv.x * uv.y * 7.0), 1.0);
})";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void WriteAll(const fs::path& p, const std::vector<char>& data) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), data.size());
}

class ProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::WindowOptions o;
    o.width = kSize;
    o.height = kSize;
    o.hidden = true;
    window_ = platform::SdlWindow::Create(o);
    if (!window_) GTEST_SKIP() << "no GLES 3 context here";
    // Starts at 0 so that a query that sets nothing also leads to the skip. GLES 3 allows a driver
    // to offer no binary formats.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "the driver keeps no program binaries";
    // The process id keeps test processes running side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("pd_program_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "programs.cache").string();
  }
  // Runs after a skipped SetUp as well, when window_ and dir_ may still be empty. The error code
  // overload keeps a failed removal from throwing.
  void TearDown() override {
    ProgramCache::SetFile("", "");
    window_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Builds the test program through the cache and draws it; returns the pixels (empty on failure).
  std::vector<std::uint8_t> Draw(GLuint program) {
    // An empty result never equals the expected pixels, so a program that failed to build or load
    // fails the comparison.
    if (!program) return {};
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The program is still current here; GL keeps it until another takes its place, but the handle
    // must not be used again.
    glDeleteProgram(program);
    return pixels;
  }
  std::vector<std::uint8_t> Compiled() {  // no cache file: what the compiler makes of it
    ProgramCache::SetFile("", "");
    return Draw(eng::gl::BuildProgram("test", kVertex, kFragment));
  }
  void WarmCache(const std::string& version) {  // one run that compiles and saves
    ProgramCache::SetFile(file_, version);
    Draw(eng::gl::BuildProgram("test", kVertex, kFragment));
    ASSERT_TRUE(ProgramCache::Save());
    ASSERT_TRUE(fs::exists(file_));
    ASSERT_FALSE(fs::exists(file_ + ".tmp"));
  }

  std::unique_ptr<platform::SdlWindow> window_;
  fs::path dir_;
  std::string file_;
};

TEST_F(ProgramCacheTest, ProgramFromTheCacheDrawsWhatTheCompiledOneDraws) {
  const std::vector<std::uint8_t> expected = Compiled();
  ASSERT_FALSE(expected.empty());
  WarmCache("1.0");

  ProgramCache::SetFile(file_, "1.0");  // the next start
  const GLuint cached = ProgramCache::Load("test", kVertex, kFragment);
  ASSERT_NE(cached, 0u) << "the saved binary is taken";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(Draw(cached), expected);
  EXPECT_EQ(ProgramCache::Load("test", kVertex, "#version 300 es\nother"), 0u)
      << "other sources find nothing";
  EXPECT_TRUE(ProgramCache::Save()) << "nothing new: nothing to write";
}

TEST_F(ProgramCacheTest, DamagedOrForeignFilesAreIgnoredAndTheProgramStillDraws) {
  const std::vector<std::uint8_t> expected = Compiled();
  ASSERT_FALSE(expected.empty());
  WarmCache("1.0");
  const std::vector<char> good = ReadAll(file_);
  ASSERT_GT(good.size(), 64u);

  struct Case {
    const char* what;
    std::string version;
    std::vector<char> data;
  };
  std::vector<Case> cases = {
      {"another game version", "1.1", good},
      {"cut short", "1.0", {good.begin(), good.end() - 40}},
      {"cut inside the head", "1.0", {good.begin(), good.begin() + 10}},
      {"empty", "1.0", {}},
      {"the driver's binary damaged", "1.0", good},
      {"another file", "1.0", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'c', 'h', 'e'}},
  };
  // Flips bits in 100 bytes near the end and leaves the head as it was. Index 4 is the
  // damaged-binary row, so the table's order must stay in step with it.
  for (std::size_t i = good.size() - 200; i < good.size() - 100; ++i) cases[4].data[i] ^= 0x5a;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file_, c.data);
    ProgramCache::SetFile(file_, c.version);
    EXPECT_EQ(Draw(eng::gl::BuildProgram("test", kVertex, kFragment)), expected);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no error left for the renderer";
    // The compiled program replaces what was there, and the next start takes it.
    ASSERT_TRUE(ProgramCache::Save());
    ProgramCache::SetFile(file_, c.version);
    EXPECT_EQ(Draw(ProgramCache::Load("test", kVertex, kFragment)), expected);
  }
}

}  // namespace
