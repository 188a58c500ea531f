// A window's UI-only frames are redrawn only where the draw list changed, through a kept picture
// or straight into a window that keeps its pixels: the picture must be the same, pixel for
// pixel, as drawing the whole frame again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "platform/sdl/SdlWindow.h"

namespace {

eng::ui::DrawItem Shape(eng::SpriteShape shape, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  eng::ui::DrawItem item;
  item.sprite = eng::Sprite::Shape("s", shape);
  item.min = min;
  item.max = max;
  item.color = color;
  return item;
}

eng::ui::DrawItem Label(const char* text, glm::vec2 min, glm::vec2 max) {
  eng::ui::DrawItem item;
  item.kind = eng::ui::DrawItem::Text;
  item.text = text;
  item.min = min;
  item.max = max;
  item.fontPixels = 28;
  item.outline = true;
  return item;
}

struct Path {
  const char* name;
  bool keptBackBuffer;  // the window's back buffer survives the swap (a pbuffer, or an age)
};

// Two frames through the partial path (presented as a window presents them), then the second
// one drawn whole by a fresh renderer: the pictures must match.
class UiPartialRedraw : public ::testing::TestWithParam<Path> {};

TEST_P(UiPartialRedraw, RedrawingOnlyTheChangesGivesTheSamePictureAsAWholeFrame) {
  platform::WindowOptions o;
  o.width = 180;
  o.height = 320;
  o.hidden = true;
  auto window = platform::SdlWindow::Create(o);
  if (!window) {
    GTEST_SKIP() << "no GLES 3 context here";
  }
  const bool kept = GetParam().keptBackBuffer;
  if (kept && std::string(SDL_GetCurrentVideoDriver()) == "offscreen") {
    EXPECT_EQ(window->BackBufferAge(), 1) << "the offscreen driver draws into a pbuffer";
  }
  if (kept && window->BackBufferAge() == 0) {
    GTEST_SKIP() << "this window forgets its pixels";
  }
  eng::Engine engine;
  const glm::ivec2 size = window->drawableSize();
  eng::Camera::SetScreenSize(size.x, size.y);
  auto partial = eng::gl::GlRenderer::Create();
  ASSERT_TRUE(partial);
  partial->SetSkipUnchanged(true);
  auto drawAndPresent = [&] {
    partial->SetBackBufferAge(kept ? window->BackBufferAge() : 0);
    if (!partial->DrawFrame()) return false;
    window->Present();
    return true;
  };

  using eng::SpriteShape;
  std::vector<eng::ui::DrawItem> list = {
      Shape(SpriteShape::Rect, {0, 0}, glm::vec2(size), {0.3f, 0.5f, 0.9f, 1}),
      Shape(SpriteShape::Circle, {20, 20}, {70, 70}, {1, 1, 1, 0.5f}),  // over the next one
      Shape(SpriteShape::Star, {40, 40}, {90, 90}, {1, 0.8f, 0.1f, 1}),
      Label("PLAY", {40, 200}, {140, 240}),
  };
  eng::ui::FrameDrawList() = list;
  ASSERT_TRUE(drawAndPresent());
  // The half-transparent circle moves under the star, the star fades, the label changes.
  list[1].min += glm::vec2(15, 10);
  list[1].max += glm::vec2(15, 10);
  list[2].color.a = 0.6f;
  list[3].text = "PLAY!";
  eng::ui::FrameDrawList() = list;
  ASSERT_TRUE(drawAndPresent());
  EXPECT_FALSE(drawAndPresent()) << "nothing changed: nothing to draw";
  const eng::Image got = partial->ReadPixels();
  EXPECT_LT(partial->stats().redrawnShare, 0.5f) << "only part of the frame was drawn again";
  EXPECT_EQ(partial->stats().uiCopied, !kept) << "a kept back buffer needs no copy";

  partial.reset();
  auto whole = eng::gl::GlRenderer::Create();
  ASSERT_TRUE(whole->DrawFrame());
  const eng::Image expected = whole->ReadPixels();
  ASSERT_EQ(got.rgba.size(), expected.rgba.size());
  int off = 0;
  for (std::size_t i = 0; i < got.rgba.size(); ++i)
    off += std::abs(int(got.rgba[i]) - int(expected.rgba[i])) > 1;
  EXPECT_EQ(off, 0) << "channels that differ from the whole frame";
  eng::ui::FrameDrawList().clear();
}

INSTANTIATE_TEST_SUITE_P(Paths, UiPartialRedraw,
                         ::testing::Values(Path{"KeptTarget", false}, Path{"KeptBackBuffer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
