// A start that is killed (phones end apps in the background without warning) still leaves the
// glyph and program caches it made for the next start: they are written soon after they grow,
// not only at a normal exit.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/DriverProgram.h"
#include "engine/BuildInfo.h"
#include "engine/render/Font.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/QuadShaders.h"
#include "platform/sdl/SdlWindow.h"

namespace {

namespace fs = std::filesystem;
using flowtest::Program;
using flowtest::TempDir;

TEST(CacheSaving, AKilledStartLeavesTheCachesItMadeForTheNextStart) {
  TempDir dir;
  const fs::path glyphs = dir.path / "glyphs.cache", programs = dir.path / "programs.cache";
  {
    Program game({"--seconds", "300", "--data-dir", dir.path.string()});
    ASSERT_TRUE(game.started());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!(fs::exists(glyphs) && fs::exists(programs)) &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    game.Signal(SIGKILL);
    game.Wait();
  }
  ASSERT_TRUE(fs::exists(glyphs));
  ASSERT_TRUE(fs::exists(programs));

  // The title's letters come from the cache: nothing to rasterise.
  const std::string fontFile = eng::Font::CachedFontFile(glyphs.string(), eng::build::kVersion);
  ASSERT_FALSE(fontFile.empty());
  auto font = eng::Font::Open(fontFile);
  ASSERT_TRUE(font);
  ASSERT_TRUE(font->LoadCache(glyphs.string(), eng::build::kVersion));
  font->Layout("PODIUM DASH", 64, eng::TextAnchor::Center);
  EXPECT_EQ(font->glyphsRasterised(), 0);

  // The first frame's programs come from the cache on this driver.
  platform::WindowOptions o;
  o.width = o.height = 16;
  o.hidden = true;
  auto window = platform::SdlWindow::Create(o);
  if (!window) GTEST_SKIP() << "no GLES 3 context here";
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) GTEST_SKIP() << "the driver keeps no program binaries";
  eng::gl::ProgramCache::SetFile(programs.string(), eng::build::kVersion);
  for (auto variant : {eng::gl::QuadVariant::Flat, eng::gl::QuadVariant::Text,
                       eng::gl::QuadVariant::Shapes, eng::gl::QuadVariant::Icon}) {
    const std::string fragment = eng::gl::QuadFragmentSource(variant);
    const GLuint program = eng::gl::ProgramCache::Load(eng::gl::kQuadProgramName,
                                                       eng::gl::kQuadVertex, fragment.c_str());
    EXPECT_NE(program, 0u) << "variant " << static_cast<int>(variant);
    glDeleteProgram(program);
  }
  eng::gl::ProgramCache::SetFile("", "");
}

}  // namespace
