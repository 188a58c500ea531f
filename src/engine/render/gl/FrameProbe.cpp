// The start-up frame-time probe: a few frames of the game's heaviest kind of fill, timed, so a
// slow GPU that the driver's name does not give away still starts at a level it can draw.
#include <algorithm>
#include <chrono>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng::gl {

double GlRenderer::ProbeFrameMs(glm::ivec2 size) {
  constexpr int kLayers = 8;  // blended full-screen signed-distance layers per probe frame
  constexpr int kFrames = 3;  // timed, after one that builds the program
  if (size.x <= 0 || size.y <= 0) return 0;
  const glm::vec2 extent(size);
  const glm::mat4 ortho = glm::ortho(0.0f, extent.x, 0.0f, extent.y, -1.0f, 1.0f);
  auto frame = [&] {
    const auto start = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    quads_.Begin(ortho);
    for (int i = 0; i < kLayers; ++i) {
      Quad q;
      q.corners[0] = {0, 0, 0};
      q.corners[1] = {extent.x, 0, 0};
      q.corners[2] = {extent.x, extent.y, 0};
      q.corners[3] = {0, extent.y, 0};
      q.kind = QuadKind::Shape;
      q.shape = static_cast<int>(SpriteShape::Gear);  // one of the costlier shapes
      q.aspect = extent.x / extent.y;
      q.color = {1, 1, 1, 0.3f};
      quads_.Add(q, cache_.White(), cache_.clampSampler());
    }
    quads_.Flush();
    glFinish();
    glDisable(GL_BLEND);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  frame();
  std::vector<double> times;
  for (int i = 0; i < kFrames; ++i) times.push_back(frame());
  std::sort(times.begin(), times.end());
  forceRedraw_ = true;  // the probe's pixels are not the game's
  return times[times.size() / 2];
}

}  // namespace eng::gl
