// The menu as a window draws it: only what moved is drawn again each frame (into the window
// itself when its back buffer keeps its pixels, else through a kept picture). After a couple of
// seconds of drifting clouds, bobbing sparkles, the punching trophy and the loading bar, the
// window must show exactly what drawing its list whole shows: no item left half redrawn, none
// left behind by drifts that never showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/DrawListLook.h"
#include "platform/sdl/SdlWindow.h"
#include "race/ContentPaths.h"
#include "scenes/Scenes.h"

namespace {

class MenuWindowLook : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override {
    engine_.reset();
    window_.reset();
    eng::Time::SetTimeScale(1);
    race::SetContentDir("");
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }
  std::unique_ptr<platform::SdlWindow> window_;
  std::unique_ptr<eng::Engine> engine_;
};

TEST_P(MenuWindowLook, PartlyRedrawnFramesShowWhatAWholeFrameShows) {
  const bool keptBackBuffer = GetParam();
  platform::WindowOptions o;
  o.width = 270;
  o.height = 480;
  o.hidden = true;
  o.multisample = 0;
  window_ = platform::SdlWindow::Create(o);
  if (!window_) {
    GTEST_SKIP() << "no GLES 3 context here";
  }
  if (keptBackBuffer && window_->BackBufferAge() == 0) {
    GTEST_SKIP() << "this window forgets its pixels";
  }
  eng::Input::Reset();
  eng::Random::Seed(7);
  eng::Prefs::OpenInMemory();
  race::SetContentDir(PD_CONTENT_DIR);
  app::RunOptions options;
  options.headless = true;
  app::InstallPlatformServices(options);
  const glm::ivec2 size = window_->drawableSize();
  eng::Platform::SetScreenSize(size.x, size.y);
  engine_ = std::make_unique<eng::Engine>();
  app::InstallEngineSystems(*engine_, options);
  scenes::RegisterAll(*engine_);
  auto& system = engine_->AddSystem<eng::RenderSystem>();
  auto renderer = eng::gl::GlRenderer::Create();
  ASSERT_TRUE(renderer);
  eng::gl::GlRenderer& gl = *renderer;
  gl.SetSkipUnchanged(true);
  system.SetRenderer(std::move(renderer));
  engine_->LoadSceneNow("Menu");

  int drawn = 0, partial = 0;
  const int frames = 150;
  for (int i = 0; i < frames; ++i) {
    gl.SetBackBufferAge(keptBackBuffer ? window_->BackBufferAge() : 0);
    app::RunFrame(*engine_, 1.0f / 60.0f);
    if (!system.drewLastFrame()) continue;
    ++drawn;
    partial += gl.stats().redrawnShare < 0.5f;
    EXPECT_EQ(gl.stats().uiCopied, !keptBackBuffer) << "frame " << i;
    window_->Present();
  }
  EXPECT_GT(partial, drawn / 2) << "the moving parts are drawn again, not the screen";
  const eng::Image got = gl.ReadPixels();

  // What the window holds is the list it last drew, apart from small drifts of ambient motion
  // that wait for their frame (at most a pixel and a half).
  EXPECT_TRUE(eng::ui::LooksTheSame(gl.shownUi(), eng::ui::FrameDrawList(), {1.5f, 4.0f / 255}));
  eng::ui::FrameDrawList() = gl.shownUi();
  gl.SetSkipUnchanged(false);
  ASSERT_TRUE(gl.DrawFrame());
  const eng::Image whole = gl.ReadPixels();
  ASSERT_EQ(got.rgba.size(), whole.rgba.size());
  int off = 0;
  for (std::size_t i = 0; i < got.rgba.size(); ++i)
    off += std::abs(int(got.rgba[i]) - int(whole.rgba[i])) > 1;
  EXPECT_EQ(off, 0) << "channels that differ from the whole frame";
  if (const char* dir = std::getenv("PD_RENDER_TEST_OUT")) {
    const std::string name = keptBackBuffer ? "kept_back_buffer" : "kept_target";
    eng::SavePng(got, std::string(dir) + "/menu_" + name + "_partial.png");
    eng::SavePng(whole, std::string(dir) + "/menu_" + name + "_whole.png");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuWindowLook, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "KeptBackBuffer" : "KeptTarget");
                         });

}  // namespace
