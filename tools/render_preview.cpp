// Draws a showcase of the renderer into a PNG without a display: every primitive mesh, a
// billboard badge with its place number, particles-free sky, fog and shadows, and every UI
// sprite shape with fills and text. Usage: SDL_VIDEODRIVER=offscreen render_preview out.png [w h]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiDrawList.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using eng::GameObject;
using eng::PrimitiveType;

// Creates one coloured primitive and hands nothing back; objects that need more setup, such as the
// glass and the badges, are created directly.
void Mesh(const char* name, PrimitiveType type, glm::vec3 pos, glm::vec3 scale, glm::vec4 color,
          glm::vec3 euler = glm::vec3(0)) {
  auto& o = GameObject::Create(name);
  o.transform().SetPosition(pos);
  o.transform().SetLocalScale(scale);
  o.transform().SetEulerAngles(euler);
  o.AddComponent<eng::MeshRenderer>(type, color);
}

void BuildWorld() {
  auto& cam = GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 6, -11});
  // LookAt works from the current position, so it has to follow SetPosition. The camera looks
  // along +z, the direction in which the scene is laid out.
  cam.transform().LookAt({0, 1, 4});
  cam.AddComponent<eng::Camera>().fieldOfView = 55;
  auto& sun = GameObject::Create("Sun");
  sun.transform().SetEulerAngles({48, -35, 0});
  sun.AddComponent<eng::Light>();

  Mesh("Ground", PrimitiveType::Plane, {0, 0, 30}, {3, 1, 8}, {0.36f, 0.78f, 0.36f, 1});
  // Each step is 0.2 higher and 3 further away than the one before, from y 0.25, z 2 to y 1.65, z
  // 23, which leaves the turned box at z 26 beyond the last.
  for (int i = 0; i < 8; ++i)
    Mesh("Step", PrimitiveType::Box, {0, 0.25f + 0.2f * i, 2.0f + 3.0f * i}, {3, 0.5f, 2},
         i % 2 ? glm::vec4(1, 0.55f, 0.15f, 1) : glm::vec4(0.25f, 0.6f, 1, 1));
  // The runners and badges below reuse the first three colours, so changing one recolours a shape
  // and a runner together.
  const glm::vec4 colors[] = {{0.95f, 0.25f, 0.3f, 1},
                              {1, 0.85f, 0.2f, 1},
                              {0.6f, 0.35f, 0.95f, 1},
                              {0.2f, 0.85f, 0.8f, 1},
                              {1, 0.5f, 0.75f, 1}};
  Mesh("Sphere", PrimitiveType::Sphere, {-3, 0.6f, 0}, glm::vec3(1.2f), colors[0]);
  Mesh("Capsule", PrimitiveType::Capsule, {-3.2f, 1, 3}, {0.8f, 0.5f, 0.8f}, colors[1]);
  Mesh("Cylinder", PrimitiveType::Cylinder, {3, 0.5f, 0}, {1, 0.5f, 1}, colors[2]);
  Mesh("Cone", PrimitiveType::Cone, {3.2f, 0.6f, 3}, glm::vec3(1.2f), colors[3]);
  Mesh("Box", PrimitiveType::Box, {0, 2.4f, 26}, {1.5f, 1.5f, 1.5f}, colors[4], {0, 45, 0});
  // Stands at z -1, nearer the camera than the other shapes, so that they can show through it. It
  // takes both an alpha below 1 and the transparent flag.
  auto& glass = GameObject::Create("Glass");
  glass.transform().SetPosition({1.4f, 1.2f, -1});
  glass.transform().SetLocalScale({1, 2, 0.2f});
  auto& gm = glass.AddComponent<eng::MeshRenderer>(PrimitiveType::Box);
  gm.material().color = {0.6f, 0.9f, 1, 0.45f};
  gm.material().transparent = true;

  const char* places[] = {"1", "2", "3"};
  // The runners stand at x -1.5, 0 and 1.5, each with a badge in its own colour 1.3 above its
  // position.
  for (int i = 0; i < 3; ++i) {
    float x = -1.5f + 1.5f * i;
    Mesh("Runner", PrimitiveType::Capsule, {x, 1, 4}, {0.6f, 0.5f, 0.6f}, colors[i]);
    auto& badge = GameObject::Create("pointer");
    badge.transform().SetPosition({x, 2.3f, 4});
    badge
        .AddComponent<eng::SpriteRenderer>(
            eng::Sprite::Shape("badge", eng::SpriteShape::Circle, {1, 1, 1, 1}), glm::vec2(0.7f))
        .color = colors[i];
    // The number sits on the badge object itself, so it shares the badge's transform.
    badge.AddComponent<eng::TextMesh>(places[i], 0.55f);
  }
}

// Refills the shared frame list from scratch. It takes the drawable size, since every position is
// worked out in those pixels.
void BuildUi(glm::vec2 size) {
  auto& list = eng::ui::FrameDrawList();
  list.clear();
  eng::ui::DrawItem title;
  title.kind = eng::ui::DrawItem::Text;
  title.min = {0, size.y - 110};
  title.max = {size.x, size.y - 30};
  // The escapes are accented letters, so the text also exercises glyphs outside ASCII.
  title.text = "Level 12 \u00e9t\u00e9";
  title.fontPixels = 56;
  title.outline = true;
  list.push_back(title);
  // Uses the value of Hand as the number of shapes. The loop runs from 1 up to it, so a shape
  // added after Hand would not be shown.
  const int count = static_cast<int>(eng::SpriteShape::Hand);
  const float cell = size.x / 6.0f;
  for (int i = 1; i <= count; ++i) {
    eng::ui::DrawItem it;
    // Six shapes to a row with an 8 pixel margin: at width 600 a cell is 100, and shape 8 falls in
    // column 1, row 1, covering 108 to 192 both ways.
    int col = (i - 1) % 6, row = (i - 1) / 6;
    it.min = {col * cell + 8, 8 + row * cell};
    it.max = it.min + glm::vec2(cell - 16);
    auto shape = static_cast<eng::SpriteShape>(i);
    it.sprite = eng::Sprite::Shape("s", shape);
    it.color = i % 3 == 0   ? glm::vec4(1, 0.8f, 0.15f, 1)
               : i % 3 == 1 ? glm::vec4(0.2f, 0.75f, 1, 1)
                            : glm::vec4(1, 0.35f, 0.4f, 1);
    // Only the ring is drawn partly filled, to show the radial fill.
    if (shape == eng::SpriteShape::Ring)
      it.fill = eng::ui::FillMethod::Radial360, it.fillAmount = 0.7f;
    list.push_back(it);
  }
  eng::ui::DrawItem bar;
  bar.sprite = eng::Sprite::Shape("bar", eng::SpriteShape::RoundedRect);
  bar.sprite = [] {
    auto s = std::make_shared<eng::Sprite>();
    s->shape = eng::SpriteShape::RoundedRect;
    s->cornerRadius = 0.5f;
    return s;
  }();
  // Starts where a fifth row of shapes would, so the grid has room for 24 shapes before the two
  // collide.
  bar.min = {40, 8 + 4 * cell};
  bar.max = {size.x - 40, 8 + 4 * cell + 40};
  bar.color = {0.1f, 0.1f, 0.2f, 0.6f};
  list.push_back(bar);
  // The list already holds its own copy of the dark, full-width bar, so the same item can be
  // changed and pushed again as the 62% fill.
  bar.color = {0.3f, 1, 0.4f, 1};
  bar.fill = eng::ui::FillMethod::Horizontal;
  bar.fillAmount = 0.62f;
  list.push_back(bar);
  // Copying the title carries over the text kind and the outline.
  eng::ui::DrawItem label = title;
  label.min = bar.min;
  label.max = bar.max;
  // Written by hand, so it must be changed along with fillAmount.
  label.text = "62%";
  label.fontPixels = 30;
  list.push_back(label);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_preview out.png [width height]\n");
    return 2;
  }
  platform::WindowOptions o;
  o.hidden = true;
  // A width without a height is ignored and the default size stays.
  if (argc >= 4) o.width = std::atoi(argv[2]), o.height = std::atoi(argv[3]);
  auto window = platform::SdlWindow::Create(o);
  if (!window) return 1;
  // Create is given no window, so the window has to exist by now. Locals are destroyed in reverse,
  // so the engine goes first, then the renderer, then the window.
  auto renderer = eng::gl::GlRenderer::Create();
  if (!renderer) return 1;
  eng::Engine engine;
  // The size in real pixels can differ from the one asked for, so the camera and the UI are both
  // laid out from this.
  glm::ivec2 size = window->drawableSize();
  eng::Camera::SetScreenSize(size.x, size.y);
  BuildWorld();
  BuildUi(glm::vec2(size));
  // A single frame is enough, as nothing moves; the scene and UI list must be complete before it.
  renderer->DrawFrame();
  return eng::SavePng(renderer->ReadPixels(), argv[1]) ? 0 : 1;
}
