// UI-only frames of a window: the rectangles where the draw list changed are cleared and drawn
// again (every item, clipped to them), straight into a window whose back buffer keeps its pixels,
// else into a kept target texture that is then copied to the window. A menu whose clouds drift
// redraws a few small rectangles, not the screen.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/DrawListDamage.h"

namespace eng::gl {
namespace {

// Changes this small are drifts of ambient motion, not a response to the player; they are drawn
// on every kDriftEvery-th display frame at most.
constexpr ui::LookTolerance kDrift{1.5f, 4.0f / 255};
constexpr int kDriftEvery = 3;

}  // namespace

void GlRenderer::ReleaseUiTarget() {
  if (uiFbo_) glDeleteFramebuffers(1, &uiFbo_);
  if (uiTexture_) glDeleteTextures(1, &uiTexture_);
  if (uiSampler_) glDeleteSamplers(1, &uiSampler_);
  uiFbo_ = uiTexture_ = uiSampler_ = 0;
  uiTargetSize_ = {0, 0};
  uiTargetValid_ = false;
}

bool GlRenderer::EnsureUiTarget(glm::ivec2 size) {
  if (uiFbo_ && uiTargetSize_ == size) return true;
  ReleaseUiTarget();
  if (size.x <= 0 || size.y <= 0) return false;
  glGenTextures(1, &uiTexture_);
  glBindTexture(GL_TEXTURE_2D, uiTexture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &uiFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiTexture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    ReleaseUiTarget();
    return false;
  }
  // Texel for pixel: nearest is exact here and the cheapest fetch there is.
  glGenSamplers(1, &uiSampler_);
  glSamplerParameteri(uiSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(uiSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uiTargetSize_ = size;
  return true;
}

bool GlRenderer::DrawUiFrame(glm::ivec2 size, glm::vec4 clear) {
  const std::vector<ui::DrawItem>& items = ui::FrameDrawList();
  // A window that keeps its pixels is drawn into straight; the kept target is not needed then.
  const bool direct = backBufferAge_ > 0;
  if (direct && uiFbo_) ReleaseUiTarget();
  const ui::PixelRect whole{{0, 0}, size};
  std::vector<ui::PixelRect> changed;
  if (forceRedraw_ || (!direct && !uiTargetValid_) || size != lastSize_ || clear != drawnClear_) {
    changed = {whole};
    drawnUi_ = items;
  } else if (framesSinceDrawn_ < kDriftEvery - 1 && ui::LooksTheSame(drawnUi_, items, kDrift)) {
    // Ambient motion (drifting clouds, bobbing icons) comes due one item at a time; drawn at most
    // every third display frame, the items' half-pixel steps fall due together: the same steps
    // two frames later at worst, in far fewer frames (each one a present of the whole window
    // where the window system copies it).
    ++framesSinceDrawn_;
    return false;
  } else {
    changed = ui::RedrawOver(drawnUi_, items, size);
  }
  framesSinceDrawn_ = changed.empty() ? framesSinceDrawn_ + 1 : 0;
  if (changed.empty()) return false;
  // The window's buffer may be older than the last frame: what the frames since then drew is
  // stale in it too.
  std::vector<ui::PixelRect> rects =
      direct ? presented_.ToRedraw(backBufferAge_, changed, size) : changed;
  presented_.Record(direct ? std::move(changed) : std::vector<ui::PixelRect>{whole});
  forceRedraw_ = false;
  stats_ = {};
  quads_.ResetStats();
  lastSize_ = size;
  drawnClear_ = clear;
  int area = 0;
  for (const ui::PixelRect& r : rects) area += r.area();
  stats_.redrawnShare = static_cast<float>(area) / static_cast<float>(size.x * size.y);

  RedrawRects(direct ? 0 : uiFbo_, rects, size, clear);
  if (!direct) {
    uiTargetValid_ = true;
    CopyUiTarget(size);
  }
  glDepthMask(GL_TRUE);
  stats_.quadDrawCalls = quads_.drawCalls();
  if (++frame_ % 300 == 0) cache_.Sweep();
  CheckError("UI frame");
  return true;
}

void GlRenderer::RedrawRects(GLuint framebuffer, const std::vector<ui::PixelRect>& rects,
                             glm::ivec2 size, glm::vec4 clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size.x, size.y);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glEnable(GL_SCISSOR_TEST);
  for (const ui::PixelRect& r : rects) {
    glScissor(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawUi(size, &r, true);
  }
  glDisable(GL_SCISSOR_TEST);
}

// One opaque quad over the window through the flat quad program (a blit cannot write a
// multisampled window, and another program would be another shader to build at start).
void GlRenderer::CopyUiTarget(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const glm::vec2 extent(size);
  quads_.Begin(glm::ortho(0.0f, extent.x, 0.0f, extent.y, -1.0f, 1.0f));
  Quad q;
  q.corners[0] = {0, 0, 0};
  q.corners[1] = {extent.x, 0, 0};
  q.corners[2] = {extent.x, extent.y, 0};
  q.corners[3] = {0, extent.y, 0};
  q.uvMin = {0, 0};  // the target's rows start at the bottom, like the window's
  q.uvMax = {1, 1};
  q.kind = QuadKind::Picture;
  quads_.Add(q, uiTexture_, uiSampler_);
  quads_.Flush();
  stats_.uiCopied = true;
}

}  // namespace eng::gl
