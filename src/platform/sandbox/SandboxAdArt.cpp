/*
 * Paints small advert pictures pixel by pixel and pairs each with its title, tagline and store
 * link. PaintAdCreative picks a palette by index, PaintScene draws the same scene in those colours
 * on a Canvas, and the finished image is moved out into a sprite. Later shapes cover earlier ones,
 * so the painting order matters.
 */
#include "platform/sandbox/SandboxAdArt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

namespace platform {

namespace {

struct Palette {
  const char* title;
  const char* tagline;
  const char* packageId;
  glm::vec3 skyTop, skyBottom, hills, runner;
};

// Keep the entries in step with kAdCreativeCount: a slot without an entry would hold null strings,
// from which no std::string can be built.
constexpr Palette kPalettes[kAdCreativeCount] = {
    {"Sky Hopper",
     "Hop from cloud to cloud!",
     "com.podiumdash.skyhopper",
     {0.25f, 0.55f, 0.95f},
     {0.75f, 0.90f, 1.0f},
     {0.30f, 0.75f, 0.35f},
     {0.95f, 0.35f, 0.30f}},
    {"Tiny Track",
     "Race the tiniest track in town!",
     "com.podiumdash.tinytrack",
     {0.95f, 0.55f, 0.25f},
     {1.0f, 0.85f, 0.55f},
     {0.55f, 0.40f, 0.25f},
     {0.20f, 0.45f, 0.95f}},
    {"Bubble Bounce",
     "Bounce your way to the top!",
     "com.podiumdash.bubblebounce",
     {0.55f, 0.30f, 0.85f},
     {0.95f, 0.70f, 0.90f},
     {0.25f, 0.65f, 0.70f},
     {1.0f, 0.80f, 0.20f}},
};

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), image_(std::make_shared<eng::Image>()) {
    image_->width = image_->height = size;
    image_->rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
  }
  int size() const { return size_; }
  void Put(int x, int y, glm::vec3 c) {
    // Pixels outside the picture are dropped, so shapes may overhang its edges.
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    std::uint8_t* p = &image_->rgba[(static_cast<std::size_t>(y) * size_ + x) * 4];
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255);
    p[3] = 255;
  }
  // x0, y0 inclusive, x1, y1 exclusive; fractions of the size, y down.
  void Rect(float x0, float y0, float x1, float y1, glm::vec3 c) {
    for (int y = Px(y0); y < Px(y1); ++y)
      for (int x = Px(x0); x < Px(x1); ++x) Put(x, y, c);
  }
  void Disc(float cx, float cy, float r, glm::vec3 c) {
    for (int y = Px(cy - r); y <= Px(cy + r); ++y)
      for (int x = Px(cx - r); x <= Px(cx + r); ++x) {
        // Tests the pixel's centre, hence the added half; the loops only cover the disc's bounding
        // box.
        const float dx = (x + 0.5f) / size_ - cx, dy = (y + 0.5f) / size_ - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
  }
  // Leaves the canvas without an image, so nothing may be painted afterwards.
  std::shared_ptr<eng::Image> Take() { return std::move(image_); }

 private:
  // Equal fractions round to the same pixel, so neighbouring rectangles meet without a gap: at
  // size 256, 0.40 is 102, where one podium step ends and the next begins.
  int Px(float f) const { return static_cast<int>(std::lround(f * size_)); }
  int size_;
  std::shared_ptr<eng::Image> image_;
};

void PaintScene(Canvas& c, const Palette& p) {
  const int n = c.size();
  for (int y = 0; y < n; ++y) {
    const float t = static_cast<float>(y) / n;
    for (int x = 0; x < n; ++x) {
      // The skyline stays between 0.61 and 0.75 of the height. Its waves run on pixel x, not on a
      // fraction, so a larger picture shows more of them.
      const float hill = 0.68f + 0.05f * std::sin(x * 0.045f) + 0.02f * std::sin(x * 0.13f);
      c.Put(x, y, t > hill ? p.hills * (1.1f - 0.3f * t) : glm::mix(p.skyTop, p.skyBottom, t));
    }
  }
  c.Disc(0.80f, 0.18f, 0.09f, {1.0f, 0.95f, 0.60f});
  c.Disc(0.22f, 0.22f, 0.06f, glm::vec3(1));
  c.Disc(0.29f, 0.20f, 0.07f, glm::vec3(1));
  c.Disc(0.36f, 0.23f, 0.05f, glm::vec3(1));
  // The podium: second, first and third place.
  c.Rect(0.22f, 0.60f, 0.40f, 0.86f, {0.78f, 0.80f, 0.84f});
  c.Rect(0.40f, 0.50f, 0.60f, 0.86f, {1.0f, 0.80f, 0.20f});
  c.Rect(0.60f, 0.66f, 0.78f, 0.86f, {0.80f, 0.50f, 0.25f});
  // The winner on top.
  c.Rect(0.46f, 0.36f, 0.54f, 0.50f, p.runner);
  c.Disc(0.50f, 0.31f, 0.055f, {1.0f, 0.85f, 0.70f});
  c.Rect(0.445f, 0.25f, 0.555f, 0.27f, p.runner * 0.7f);
}

}  // namespace

SandboxAdCreative PaintAdCreative(int index, int size) {
  // The remainder of a negative number is negative in C++, so the count is added and the remainder
  // taken again: -1 gives -1, then 2, and 4 gives 1.
  const int i = ((index % kAdCreativeCount) + kAdCreativeCount) % kAdCreativeCount;
  const Palette& p = kPalettes[i];
  Canvas canvas(size);
  PaintScene(canvas, p);
  return {p.title, p.tagline,
          std::string("https://play.google.com/store/apps/details?id=") + p.packageId,
          eng::Sprite::Picture(p.title, canvas.Take())};
}

}  // namespace platform
