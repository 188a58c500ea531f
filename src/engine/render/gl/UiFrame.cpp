// UI-only frames of a window: the frame is kept in a target texture, the rectangles where the
// draw list changed are cleared and drawn again (every item, clipped to them), and the target is
// copied to the window. A menu whose clouds drift redraws a few small rectangles, not the screen.
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/DrawListDamage.h"

namespace eng::gl {
namespace {

// A plain texel-for-pixel copy: software drivers recognise a shader this simple and copy with
// their fast path instead of running a general shader for every pixel.
constexpr const char* kCopyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

}  // namespace

void GlRenderer::ReleaseUiTarget() {
  if (uiFbo_) glDeleteFramebuffers(1, &uiFbo_);
  if (uiTexture_) glDeleteTextures(1, &uiTexture_);
  if (uiSampler_) glDeleteSamplers(1, &uiSampler_);
  if (copyProgram_) glDeleteProgram(copyProgram_);
  copyProgram_ = 0;
  uiFbo_ = uiTexture_ = uiSampler_ = 0;
  uiTargetSize_ = {0, 0};
  uiTargetValid_ = false;
}

bool GlRenderer::EnsureUiTarget(glm::ivec2 size) {
  if (uiFbo_ && uiTargetSize_ == size) return true;
  ReleaseUiTarget();
  if (size.x <= 0 || size.y <= 0) return false;
  copyProgram_ = BuildProgram("UI copy", kCopyVertex, kCopyFragment);
  if (!copyProgram_) return false;
  glUseProgram(copyProgram_);
  glUniform1i(glGetUniformLocation(copyProgram_, "uTexture"), 0);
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
  std::vector<ui::PixelRect> rects;
  if (forceRedraw_ || !uiTargetValid_ || size != lastSize_ || clear != drawnClear_)
    rects = {{{0, 0}, size}};
  else
    rects = ui::DamageBetween(drawnUi_, items, size);
  if (rects.empty()) return false;
  forceRedraw_ = false;
  stats_ = {};
  quads_.ResetStats();
  lastSize_ = size;
  drawnClear_ = clear;
  drawnUi_ = items;
  int area = 0;
  for (const ui::PixelRect& r : rects) area += r.area();
  stats_.redrawnShare = static_cast<float>(area) / static_cast<float>(size.x * size.y);

  glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
  glViewport(0, 0, size.x, size.y);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glEnable(GL_SCISSOR_TEST);
  for (const ui::PixelRect& r : rects) {
    glScissor(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawUi(size);
  }
  glDisable(GL_SCISSOR_TEST);
  uiTargetValid_ = true;

  // The copy to the window: a draw, since a blit cannot write a multisampled window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(copyProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, uiTexture_);
  glBindSampler(0, uiSampler_);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  stats_.quadDrawCalls = quads_.drawCalls();
  if (++frame_ % 300 == 0) cache_.Sweep();
  CheckError("UI frame");
  return true;
}

}  // namespace eng::gl
